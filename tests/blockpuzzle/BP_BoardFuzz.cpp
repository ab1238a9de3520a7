// Random-mutation fuzzer of the stored board string reader (and the shape reader on the
// same inputs). Usage: blockpuzzle_board_fuzz [inputs] [seed]. Exits 1 on the first fault.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_Board.h"

namespace {

constexpr int N = BP_Board::boardSize;
constexpr int kColors = 7;

// Draws from 0 to kColors inclusive, so a board that is not mutated afterwards is valid: ten rows
// of ten values, each empty or a known colour.
std::string RandomBoard(std::mt19937& rng) {
    std::uniform_int_distribution<int> value(0, kColors);
    std::string data;
    for (int r = 0; r < N; ++r) {
        if (r > 0) data += ';';
        for (int c = 0; c < N; ++c) {
            if (c > 0) data += ':';
            data += std::to_string(value(rng));
        }
    }
    return data;
}

void Mutate(std::string& s, std::mt19937& rng) {
    static const std::string kAlphabet = "0123456789:;+- \t\r\nx";
    // Gives an index from 0 to n - 1. n must not be zero, since n - 1 would wrap round to the
    // largest size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int rounds = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < rounds; ++i) {
        // The position may equal the length, meaning the end. Insertions append there, while the
        // cases that need an existing character test at < s.size() first.
        size_t at = s.empty() ? 0 : pick(s.size() + 1);
        switch (pick(7)) {
            case 0:  // replace with a separator, digit or white space
                if (at < s.size()) s[at] = kAlphabet[pick(kAlphabet.size())];
                break;
            case 1:  // replace with any byte
                if (at < s.size()) s[at] = static_cast<char>(pick(256));
                break;
            case 2:
                s.insert(at, 1, kAlphabet[pick(kAlphabet.size())]);
                break;
            case 3:
                if (at < s.size()) s.erase(at, 1 + pick(4));
                break;
            case 4:  // duplicate a chunk (extra rows or values)
                if (at < s.size()) s.insert(at, s.substr(at, 1 + pick(24)));
                break;
            case 5:
                // Cuts the string at the position, which never exceeds the length, so it cannot
                // grow. It may become empty, and later rounds must cope with that.
                s.resize(at);
                break;
            case 6: {  // a long or huge number
                // These are the limits of a 32-bit int, values just or far past them, a signed
                // zero and a 1 behind many zeros. The bound in pick(6) must match the length of
                // this list.
                const char* numbers[] = {"2147483647",  "2147483648", "-2147483648",
                                         "99999999999", "-0",         "0000000000000000000001"};
                s.insert(at, numbers[pick(6)]);
                break;
            }
        }
    }
}

// Returns true when the reader kept its rules. A rejected string must leave an empty board and an
// error text; an accepted one must hold only values from 0 to kColors and survive being stored and
// read again.
bool CheckBoard(const std::string& input) {
    BP_Board board;
    std::string error;
    bool accepted = board.LoadData(input, kColors, error);
    if (!accepted) {
        if (board.GetBoardCells() != BP_Board::Cells{} || error.empty()) return false;
        return true;
    }
    for (const auto& row : board.GetBoardCells()) {
        for (int v : row) {
            if (v < 0 || v > kColors) return false;
        }
    }
    // What was accepted is stored again in the canonical form and reads back the same.
    BP_Board again;
    return again.LoadData(board.GetBoardData(), kColors, error) &&
           again.GetBoardCells() == board.GetBoardCells();
}

// Rejection with BP_PatternError is a correct result, so it counts as a pass. An exception of
// another type is not caught and ends the run.
bool CheckShape(const std::string& input) {
    try {
        BP_BlockShape shape = BP_BlockShape::Read(input);
        if (shape.row < 1 || shape.col < 1) return false;
        if (shape.value.size() != static_cast<size_t>(shape.row) * static_cast<size_t>(shape.col)) {
            return false;
        }
        for (int v : shape.value) {
            if (v != 0 && v != 1) return false;
        }
    } catch (const BP_PatternError&) {
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long long inputs = argc > 1 ? std::atoll(argv[1]) : 100000;
    // With the same input count and seed the run repeats exactly, which lets a reported input be
    // produced again.
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    std::mt19937 rng(seed);
    long long accepted = 0;
    for (long long i = 0; i < inputs; ++i) {
        std::string input = RandomBoard(rng);
        // Inputs 0, 16, 32 and so on stay valid, so the accepting path is exercised too.
        if (i % 16 != 0) Mutate(input, rng);  // keep some valid inputs in the mix
        // This load only feeds the accepted count; CheckBoard reads the input again on a board of
        // its own.
        BP_Board probe;
        std::string error;
        if (probe.LoadData(input, kColors, error)) ++accepted;
        if (!CheckBoard(input) || !CheckShape(input)) {
            std::fprintf(stderr, "fault on input %lld: \"%s\"\n", i, input.c_str());
            return 1;
        }
    }
    std::printf("%lld inputs, %lld accepted, no fault (seed %u)\n", inputs, accepted, seed);
    return 0;
}
