// Feeds the saved board reader random texts and checks that what it accepts is a playable board.
// Usage: game2048_saved_board_fuzz INPUTS SEED
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "game2048/GameRules.h"
#include "game2048/SavedBoard.h"

namespace {

using game2048::Globals;
using game2048::SavedBoard;

// Throws three kinds of text at SavedBoard::Read in turn: raw bytes, strings of tokens from this
// table, and written boards with a few edits. A refused text is fine and is skipped; an accepted
// one goes to Playable, which rebuilds the grid, saves and reads it again and moves the tiles. The
// first board that fails ends the run with exit code 1. One random generator feeds every step, so
// adding or removing a draw changes all later inputs for a given seed.
const char* const kTokens[] = {"X",  "|",  "\n", "\r", " ",    "\t",         "+",
                               "-",  "0",  "1",  "9",  "16",   "17",         "abc",
                               "\0", "07", "x",  "||", "\r\n", "2147483647", "99999999999"};

// Gives 0 to 64 bytes of any value, so empty texts and embedded null bytes occur. The distribution
// works on int because the standard does not allow char as its type.
std::string RandomBytes(std::mt19937& random) {
    std::string text(std::uniform_int_distribution<int>(0, 64)(random), '\0');
    for (char& c : text)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    return text;
}

// Joins up to 48 tokens, which gets much closer to the board's own separators and numbers than raw
// bytes do.
std::string TokenSoup(std::mt19937& random) {
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 48)(random);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kTokens) - 1);
    for (int i = 0; i < count; ++i) {
        const char* token = kTokens[pick(random)];
        // The null byte token looks like an empty C string, so it is added as a one-character
        // string; otherwise it would add nothing.
        text += *token ? std::string(token) : std::string(1, '\0');
    }
    return text;
}

// A board the game could have written, then bent a little.
std::string MutatedBoard(std::mt19937& random) {
    game2048::ItemArray<int> grid(random());
    // Zero leaves the cell empty, so about 1 cell in 17 is empty and the others hold 1 to 16.
    std::uniform_int_distribution<int> value(0, 16);
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column) {
            if (const int v = value(random); v > 0)
                grid(row, column) = game2048::Item<int>{.Value = v};
        }
    }
    std::string text = SavedBoard::Write(grid);
    // With 0 edits the text stays exactly as written, so unchanged boards are tried too.
    const int mutations = std::uniform_int_distribution<int>(0, 3)(random);
    // The check for an empty text keeps size() - 1 from wrapping round to a huge position after an
    // erase has removed everything.
    for (int i = 0; i < mutations && !text.empty(); ++i) {
        const std::size_t at =
            std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
            case 0:
                text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
                break;
            case 1:
                // The upper bound leaves out the last token of the table. The null byte token is
                // passed as a C string here, so drawing it inserts nothing.
                text.insert(at, kTokens[std::uniform_int_distribution<std::size_t>(
                                    0, std::size(kTokens) - 2)(random)]);
                break;
            default:
                // Erasing stops at the end of the text, so a length of 4 near the end is fine.
                text.erase(at, std::uniform_int_distribution<std::size_t>(1, 4)(random));
                break;
        }
    }
    return text;
}

// Restores the board, saves it again and plays a few moves on it.
bool Playable(const SavedBoard::Values& values) {
    game2048::ItemArray<int> grid(1);
    for (int row = 0; row < Globals::Rows; ++row) {
        for (int column = 0; column < Globals::Columns; ++column) {
            const auto& v = values[row][column];
            if (!v) continue;
            // The range is checked before the grid is used, so the moves below start from values
            // between 1 and HighestValue.
            if (*v < 1 || *v > SavedBoard::HighestValue) return false;
            grid(row, column) = game2048::Item<int>{.Value = *v, .Row = row, .Column = column};
        }
    }
    // A second pass through the text must give the same values, empty cells included.
    const auto again = SavedBoard::Read(SavedBoard::Write(grid));
    if (!again || *again != values) return false;
    // The four moves follow one another on the same grid with no new tile between them, so later
    // ones work on what earlier ones merged. A negative merge score counts as a failure.
    for (auto direction : {game2048::InputDirection::Left, game2048::InputDirection::Top,
                           game2048::InputDirection::Right, game2048::InputDirection::Bottom}) {
        for (const auto& record : game2048::Move(grid, direction)) {
            if (game2048::MergeScore(grid, record) < 0) return false;
        }
    }
    // The answer does not matter, since a full, locked board is valid too; the call just has to
    // run to its end on this grid.
    game2048::CheckGameOver(grid);
    return true;
}

}  // namespace

// Exit code 2 means wrong usage, 1 an unplayable board and 0 a finished run. The number printed on
// failure is the input's index from 0, and index % 3 tells which generator made it.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUTS SEED\n", argv[0]);
        return 2;
    }
    const long long inputs = std::atoll(argv[1]);
    std::mt19937 random(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    long long accepted = 0;
    for (long long i = 0; i < inputs; ++i) {
        std::string text;
        switch (i % 3) {
            case 0:
                text = RandomBytes(random);
                break;
            case 1:
                text = TokenSoup(random);
                break;
            default:
                text = MutatedBoard(random);
                break;
        }
        const auto values = SavedBoard::Read(text);
        if (!values) continue;
        ++accepted;
        if (!Playable(*values)) {
            std::fprintf(stderr, "input %lld gives an unplayable board\n", i);
            return 1;
        }
    }
    // The accepted count shows how many inputs got as far as Playable, as a run in which nearly
    // all are refused tests little beyond the reader.
    std::printf("%lld inputs, %lld accepted as boards\n", inputs, accepted);
    return 0;
}
