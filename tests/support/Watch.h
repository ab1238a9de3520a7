// Notes the game time of each frame in which what it watches reads differently, after the
// per-frame steps of everything made before it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

class Watch : public Behaviour {
  public:
    std::function<std::string()> watch;
    std::vector<std::pair<double, std::string>> seen;
    void OnFrame() override {
        std::string now = watch();
        if (seen.empty() || seen.back().second != now)
            seen.emplace_back(engine().preciseTime(), now);
    }
};
