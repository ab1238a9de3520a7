// Small text helpers shared by the readers of shape text, shape lists and stored boards.
#pragma once

#include <string_view>
#include <vector>

// Splits at every separator and keeps empty pieces: "a;;b" is three pieces, "" is one.
inline std::vector<std::string_view> BP_Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Strips the white space a decimal number reader ignores: space, tab, LF, VT, FF, CR.
inline std::string_view BP_Trim(std::string_view s) {
    auto isSpace = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}
