// Shape list file reader.
#include "blockpuzzle/BP_BlockPatterns.h"

#include <string_view>

#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_Text.h"

// Gathers consecutive non-blank lines into one entry and passes it to BP_BlockShape::Read purely
// as a check: the parsed shape is dropped and the text is stored. A blank line or the end of the
// input closes an entry, and the first bad entry ends the load with an exception.
BP_BlockPatterns BP_BlockPatterns::Load(const std::string& fileText) {
    BP_BlockPatterns patterns;
    std::string entry;
    int entryLine = 0;
    auto finishEntry = [&]() {
        if (entry.empty()) return;
        try {
            BP_BlockShape::Read(entry);
        } catch (const BP_PatternError& e) {
            throw BP_PatternError("shape entry " +
                                  std::to_string(patterns.blockPatterns.size() + 1) + " (line " +
                                  std::to_string(entryLine) + "): " + e.what());
        }
        patterns.blockPatterns.emplace_back(entry);
        entry.clear();
    };

    std::vector<std::string_view> lines = BP_Split(fileText, '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Files edited on other systems may end lines with CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // Skipped ahead of the blank test, so a "#" line inside an entry does not split it in two.
        if (!line.empty() && line.front() == '#') continue;
        if (BP_Trim(line).empty()) {
            finishEntry();
            continue;
        }
        if (entry.empty()) {
            entryLine = static_cast<int>(i) + 1;
        } else {
            entry += '\n';
        }
        entry += line;
    }
    // Closes a last entry that no blank line follows.
    finishEntry();
    if (patterns.blockPatterns.empty()) throw BP_PatternError("shape list has no entry");
    return patterns;
}
