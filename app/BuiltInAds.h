// What every build's services begin with: the app's identity in the engine's services and the
// built-in ad network, whose house ads promote the other game.
#pragma once

#include <filesystem>
#include <memory>

#include "app/Settings.h"

class BuiltInAdNetwork;
class Engine;

std::unique_ptr<BuiltInAdNetwork> StartBuiltInAds(Engine& engine, const Settings& settings,
                                                  const std::filesystem::path& dataDir);
