// The registry of scenes the app can load by name.
#pragma once

#include "app/Settings.h"

class Engine;

void RegisterScenes(Engine& engine, const Settings& settings);
