// The scene replaces the current one before the next frame.
#include "shell/MainMenuController.h"

#include "platform/Engine.h"

void MainMenuController::LoadTetrisGame() {
    engine().LoadScene("TetrisGame");
}

void MainMenuController::LoadTesraGame() {
    engine().LoadScene("TesraGame");
}
