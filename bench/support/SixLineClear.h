// The board and the piece of a six-line clear, shared by the scene and the window benchmarks.
#pragma once

#include <string>

#include "blockpuzzle/BP_BlockShape.h"
#include "blockpuzzle/BP_Board.h"
#include "blockpuzzle/BP_GameController.h"
#include "platform/PreferenceStore.h"

// Rows 3 to 5 and columns 3 to 5 are full but for a plus at their crossing, so the plus
// completes six lines. The colours vary so that the bursts do too.
inline std::string SixLineBoard() {
    static const char* rows[] = {"...111....", "...111....", "...111....", "1111.11111",
                                 "111...1111", "1111.11111", "...111....", "...111....",
                                 "...111....", "...111...."};
    std::string data;
    for (int r = 0; r < BP_Board::boardSize; ++r) {
        if (r > 0) data += ';';
        for (int c = 0; c < BP_Board::boardSize; ++c) {
            if (c > 0) data += ':';
            data += rows[r][c] == '.' ? '0' : static_cast<char>('1' + (r + c) % 7);
        }
    }
    return data;
}

// Installs the board and drops the plus on it: six lines are found and start to clear.
inline void DropPlus(BP_GameController& game, PreferenceStore& prefs) {
    static const BP_BlockShape plus = BP_BlockShape::Read("0:1:0\n1:1:1\n0:1:0");
    prefs.SetString("BOARD", SixLineBoard());
    game.LoadData();
    float cs = game.GetCellSize();
    game.CheckBoardAtPos({-1.5f * cs, 1.5f * cs, 0}, plus);  // top-left cell on (3, 3)
    game.DropBlock(0, 0);
}
