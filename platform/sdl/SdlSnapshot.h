// Draws the engine's scene into a PNG file without a window, for pictures made at build time.
#pragma once

#include <string>

class Engine;

// The scene as the window would show it at the engine's screen size, transparent where the
// camera background is. False with `error` set when the file cannot be made.
bool SaveSceneAsPng(const Engine& engine, const std::string& path, std::string& error);
