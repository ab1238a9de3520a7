// The block puzzle's part of the "TetrisGame" scene: its board panel and the game in it.
#pragma once

#include "blockpuzzle/BP_BlockPatterns.h"

class Engine;
struct ShellScene;

// The play list built into the program from app/data/blockpatterns.txt. Throws BP_PatternError
// naming the first malformed entry.
BP_BlockPatterns LoadTetrisPlayList();

void BuildTetrisBoard(Engine& engine, ShellScene& shell, const BP_BlockPatterns& playList);
