// Reader of play-form shape text.
#include "blockpuzzle/BP_BlockShape.h"

#include "blockpuzzle/BP_Text.h"

// Splits the text into rows and cells and fills value row by row, the first row fixing the column
// count. Cells are trimmed before they are compared, so spaces around a digit are accepted. Every
// breach throws, so a returned shape holds exactly row * col values with at least one 1 among
// them.
BP_BlockShape BP_BlockShape::Read(const std::string& text) {
    if (text.empty()) throw BP_PatternError("empty shape text");
    std::vector<std::string_view> rows = BP_Split(text, '\n');
    BP_BlockShape shape;
    shape.row = static_cast<int>(rows.size());
    // Rows "1:0" and "1:1" give row 2, col 2 and value {1, 0, 1, 1}; At(1, 0) then reads index 1 *
    // 2 + 0 = 2.
    shape.col = static_cast<int>(BP_Split(rows[0], ':').size());
    shape.value.reserve(static_cast<size_t>(shape.row * shape.col));
    bool anyFilled = false;
    for (int i = 0; i < shape.row; ++i) {
        std::vector<std::string_view> cells = BP_Split(rows[static_cast<size_t>(i)], ':');
        if (static_cast<int>(cells.size()) < shape.col) {
            throw BP_PatternError("row " + std::to_string(i + 1) + " has " +
                                  std::to_string(cells.size()) + " cells, the first row has " +
                                  std::to_string(shape.col));
        }
        // Cells past the first row's count are ignored, as the play form says.
        for (int j = 0; j < shape.col; ++j) {
            std::string_view cell = BP_Trim(cells[static_cast<size_t>(j)]);
            if (cell != "0" && cell != "1") {
                throw BP_PatternError("row " + std::to_string(i + 1) + " cell " +
                                      std::to_string(j + 1) + " is \"" + std::string(cell) +
                                      "\", expected 0 or 1");
            }
            shape.value.push_back(cell == "1" ? 1 : 0);
            anyFilled = anyFilled || cell == "1";
        }
    }
    if (!anyFilled) throw BP_PatternError("shape has no filled cell");
    return shape;
}
