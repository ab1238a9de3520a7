// Scene data of the 2048 board.
#include "app/TesraScene.h"

#include "app/ShellScene.h"

void BuildTesraBoard(Engine&, ShellScene&) {}
