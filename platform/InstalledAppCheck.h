// Whether another app is installed on the device, by its package name.
#pragma once

#include <string>

class InstalledAppCheck {
  public:
    virtual ~InstalledAppCheck() = default;
    // Throws std::runtime_error when the platform cannot answer.
    virtual bool IsInstalled(const std::string& package) = 0;
};
