// Command-line tool: writes the generated grouped shape set to a file, or to stdout.
#include <fstream>
#include <iostream>
#include <sstream>

#include "blockpuzzle/BP_BlockPatternController.h"
#include "blockpuzzle/tools/BP_BlockPatternGenerator.h"

namespace {

// The tool fills a pattern set with the generator, renders it as one text and writes that to
// stdout or to the named file. The text is built in full before the output file is opened. The
// exit code is 0 on success, 1 when writing fails and 2 for too many arguments.
std::string WriteGroupedSet(const BP_BlockPatternController& set) {
    std::ostringstream out;
    out << "# Grouped block shapes, written by bp_patterngen. Generator form: cells joined by\n"
           "# \"-\", one row per line. \"group N\" opens the shapes of N filled cells; shapes\n"
           "# are separated by blank lines. For the play list, replace every \"-\" by \":\".\n";
    for (const BP_BlockGroup& group : set.groups) {
        out << "\ngroup " << group.numberCell << '\n';
        for (size_t i = 0; i < group.listBlockPattern.size(); ++i) {
            if (i > 0) out << '\n';
            out << group.listBlockPattern[i].text << '\n';
        }
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: " << argv[0] << " [output-file]\n";
        return 2;
    }
    BP_BlockPatternController set;
    BP_BlockPatternGenerator::SaveData(set);
    std::string text = WriteGroupedSet(set);
    if (argc == 1) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    // Binary mode keeps the line feeds as they are on every platform.
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    // Closing flushes the buffered text, so the check below also catches a write that fails only
    // at that point.
    file.close();
    if (!file) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
