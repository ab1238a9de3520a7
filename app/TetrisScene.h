// The block puzzle's part of the "TetrisGame" scene: its board panel and the game in it.
#pragma once

class Engine;
struct ShellScene;

void BuildTetrisBoard(Engine& engine, ShellScene& shell);
