// A page cannot see which apps the device has: every other app counts as not installed.
#pragma once

#include "platform/InstalledAppCheck.h"

class WebAppCheck : public InstalledAppCheck {
  public:
    bool IsInstalled(const std::string&) override { return false; }
};
