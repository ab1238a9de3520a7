// The desktop's installed-app check: an app is installed when a desktop entry named after its
// package is in one of the XDG data folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/InstalledAppCheck.h"

class DesktopEntryAppCheck : public InstalledAppCheck {
  public:
    explicit DesktopEntryAppCheck(std::vector<std::filesystem::path> dataDirs)
        : dataDirs_(std::move(dataDirs)) {}
    // XDG_DATA_HOME (else ~/.local/share), then XDG_DATA_DIRS (else /usr/local/share and
    // /usr/share); relative entries are ignored, as the XDG rules say.
    static std::vector<std::filesystem::path> DataDirsFromEnvironment();

    bool IsInstalled(const std::string& package) override;

  private:
    std::vector<std::filesystem::path> dataDirs_;
};
