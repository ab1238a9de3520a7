// A shape matrix read from play-form shape text (rows split by line feeds, cells by ":").
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// Thrown for shape text or a shape list that does not follow the play form.
class BP_PatternError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct BP_BlockShape {
    int row = 0;             // row count
    int col = 0;             // column count
    std::vector<int> value;  // row-major, row * col cells, 1 filled, 0 empty

    int At(int i, int j) const { return value[static_cast<size_t>(i * col + j)]; }

    // Throws BP_PatternError on an empty text, a cell that is not 0 or 1, a row shorter than
    // the first, or a shape without a filled cell: such a piece would be silently wrong.
    static BP_BlockShape Read(const std::string& text);
};
