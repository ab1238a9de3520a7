// Behaviours that add their part to the headless state dump (each game adds its own key).
#pragma once

#include <nlohmann/json.hpp>

class StateReporter {
  public:
    virtual ~StateReporter() = default;
    virtual void Report(nlohmann::json& state) const = 0;
};
