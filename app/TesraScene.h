// The 2048 game's part of the "TesraGame" scene: its board panel and the game in it.
#pragma once

class Engine;
struct ShellScene;

void BuildTesraBoard(Engine& engine, ShellScene& shell);
