// An installed-app check for tests: a set of installed packages, or a platform failure.
#pragma once

#include <set>
#include <stdexcept>
#include <string>

#include "platform/InstalledAppCheck.h"

struct FakeInstalledApps : InstalledAppCheck {
    std::set<std::string> installed;
    std::string failure;  // when set, every check fails with it

    bool IsInstalled(const std::string& package) override {
        if (!failure.empty()) throw std::runtime_error(failure);
        return installed.count(package) != 0;
    }
};
