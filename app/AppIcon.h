// The app's icon as a scene: a small board with a block-puzzle piece and a 2048 tile on it.
#pragma once

class Engine;

// Builds the icon into the engine's current (empty) scene; the camera shows a square.
void BuildAppIcon(Engine& engine);
