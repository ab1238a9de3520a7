// One block shape as authored text (play form or generator form).
#pragma once

#include <string>
#include <utility>

struct BP_BlockPattern {
    std::string text;

    explicit BP_BlockPattern(std::string data) : text(std::move(data)) {}
};
