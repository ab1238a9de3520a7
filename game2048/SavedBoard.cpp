// Reader of the saved board text.
#include "game2048/SavedBoard.h"

#include <charconv>
#include <vector>

namespace game2048 {

namespace {

// Empty pieces count: a line feed after the last row makes one line too many.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The white space an integer parse skips; a carriage return before a line feed ends up here.
bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::optional<int> ParseTile(std::string_view field) {
    while (!field.empty() && IsWhiteSpace(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && IsWhiteSpace(field.back()))
        field.remove_suffix(1);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    // from_chars would take a second sign; only digits may follow the first.
    if (field.empty() || field.front() < '0' || field.front() > '9') return std::nullopt;
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    if (negative || value < 1 || value > SavedBoard::HighestValue) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SavedBoard::Values> SavedBoard::Read(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.size() != Globals::Rows) return std::nullopt;
    Values values{};
    for (int row = 0; row < Globals::Rows; ++row) {
        const std::vector<std::string_view> fields = Split(lines[row], '|');
        if (fields.size() != Globals::Columns) return std::nullopt;
        for (int column = 0; column < Globals::Columns; ++column) {
            values[row][column] = ParseTile(fields[column]);
        }
    }
    return values;
}

}  // namespace game2048
