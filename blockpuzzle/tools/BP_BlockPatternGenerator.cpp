// Shape generator: walks, their rectangles and their texts.
#include "blockpuzzle/tools/BP_BlockPatternGenerator.h"

#include <algorithm>

namespace {

// Shapes are made by tracing walks of one to four steps from a starting cell. SaveData takes the
// walks of each length from GenerateNextString, turns their digits into directions, and has
// ConvertToArray draw the visited cells and GetBlockString write them as text, which is stored the
// first time it appears. ConvertToArray follows each walk twice with this same step, once to
// measure it and once to mark it.
void Move(DIRECTION direction, int& row, int& col) {
    switch (direction) {
        case DIRECTION::LEFT:
            --col;
            break;
        case DIRECTION::TOP:
            --row;
            break;
        case DIRECTION::RIGHT:
            ++col;
            break;
        case DIRECTION::DOWN:
            ++row;
            break;
    }
}

}  // namespace

void BP_BlockPatternGenerator::SaveData(BP_BlockPatternController& blockPatterns) {
    blockPatterns.ClearData(BP_BlockPatternController::kNumberGroup);
    // The shortest generated walk already covers two cells, so the single cell is added by hand.
    blockPatterns.AddData(1, BP_BlockPattern("1"));
    // Texts, not shapes, are compared: a turned or mirrored shape is a shape of its own.
    std::vector<std::string> listBlockString;
    // Lengths must run upwards. The walk 3, 4, 1, 2 closes a square and visits four cells, not
    // five, but the walk 3, 4, 1 has already listed that square, so it is not filed under 5.
    for (int d = 1; d <= 4; ++d) {
        for (const std::string& walk : GenerateNextString(d)) {
            std::vector<DIRECTION> directions;
            for (char ch : walk)
                directions.push_back(static_cast<DIRECTION>(ch - '0'));
            std::string text = GetBlockString(ConvertToArray(directions));
            if (std::find(listBlockString.begin(), listBlockString.end(), text) !=
                listBlockString.end()) {
                continue;
            }
            listBlockString.push_back(text);
            blockPatterns.AddData(d + 1, BP_BlockPattern(text));
        }
    }
}

std::vector<std::string> BP_BlockPatternGenerator::GenerateNextString(int depth) {
    std::vector<std::string> current = {"1", "2", "3", "4"};
    // Each step triples the list: 4, 12, 36, then 108 walks at depth 4. A depth below 1 still
    // returns the four single steps.
    for (int step = 1; step < depth; ++step) {
        std::vector<std::string> next;
        next.reserve(current.size() * 3);
        for (const std::string& s : current) {
            int last = s.back() - '0';
            // Opposite directions differ by 2, so 1 pairs with 3 and 2 with 4.
            int reverse = last > 2 ? last - 2 : last + 2;
            for (int k = 1; k <= 4; ++k) {
                if (k != reverse) next.push_back(s + static_cast<char>('0' + k));
            }
        }
        current = std::move(next);
    }
    return current;
}

std::vector<std::vector<int>> BP_BlockPatternGenerator::ConvertToArray(
    const std::vector<DIRECTION>& directions) {
    int row = 0;
    int col = 0;
    int minR = 0;
    int maxR = 0;
    int minC = 0;
    int maxC = 0;
    for (DIRECTION direction : directions) {
        Move(direction, row, col);
        minR = std::min(minR, row);
        maxR = std::max(maxR, row);
        minC = std::min(minC, col);
        maxC = std::max(maxC, col);
    }
    std::vector<std::vector<int>> resultConvert(
        static_cast<size_t>(maxR - minR + 1),
        std::vector<int>(static_cast<size_t>(maxC - minC + 1), 0));
    // Shifts the start so that the smallest row and column become 0. Left then down reaches column
    // -1 and row 1, so the rectangle is 2 by 2, the start lies at row 0, column 1, and the text is
    // "1-1", then "1-0".
    row = -minR;
    col = -minC;
    resultConvert[row][col] = 1;
    for (DIRECTION direction : directions) {
        Move(direction, row, col);
        resultConvert[row][col] = 1;
    }
    return resultConvert;
}

std::string BP_BlockPatternGenerator::GetBlockString(const std::vector<std::vector<int>>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0) text += '\n';
        for (size_t j = 0; j < data[i].size(); ++j) {
            if (j > 0) text += '-';
            text += std::to_string(data[i][j]);
        }
    }
    return text;
}
