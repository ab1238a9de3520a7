// Scene data of the block puzzle board.
#include "app/TetrisScene.h"

#include "app/ShellScene.h"

void BuildTetrisBoard(Engine&, ShellScene&) {}
