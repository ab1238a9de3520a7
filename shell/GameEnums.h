// Small constants shared across the app.
#pragma once

#include <string>

struct GameEnums {
    static inline const std::string APP_PROMOTION = "APP_PROMOTION";
};
