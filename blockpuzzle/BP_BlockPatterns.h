// The play list: every shape the deal can hand out, and the reader of its data file.
#pragma once

#include <string>
#include <vector>

#include "blockpuzzle/BP_BlockPattern.h"

class BP_BlockPatterns {
  public:
    std::vector<BP_BlockPattern> blockPatterns;

    // Reads a shape list file: entries of consecutive play-form rows separated by blank
    // lines, "#" lines skipped. Every entry is checked with BP_BlockShape::Read.
    // Throws BP_PatternError naming the entry and its first line, or on a list with no entry.
    static BP_BlockPatterns Load(const std::string& fileText);
};
