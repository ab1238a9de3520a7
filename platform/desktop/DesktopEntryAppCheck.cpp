// A package name comes from the catalogue, so only names made of package characters are
// looked up; anything else could point outside the applications folders.
#include "platform/desktop/DesktopEntryAppCheck.h"

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Answers whether an app is installed in two steps that meet in the stored folder list: one builds
// the list from the environment in order of preference, the other walks it and stops at the first
// folder whose "applications" subfolder holds a matching entry. The name is vetted before any path
// is built from it, so a "/" in it ends the lookup early.
bool IsPackageName(const std::string& package) {
    if (package.empty() || package[0] == '.' || package.size() > 200) return false;
    for (char c : package) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::vector<fs::path> DesktopEntryAppCheck::DataDirsFromEnvironment() {
    std::vector<fs::path> dirs;
    auto add = [&](const fs::path& p) {
        if (p.is_absolute()) dirs.push_back(p);
    };
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home) {
        add(home);
    } else if (const char* user = std::getenv("HOME"); user && *user) {
        add(fs::path(user) / ".local" / "share");
    }
    const char* list = std::getenv("XDG_DATA_DIRS");
    // An unset and an empty variable both take the default, which then passes through the same
    // split at ":" and gives two folders.
    std::string system = list && *list ? list : "/usr/local/share:/usr/share";
    std::stringstream parts(system);
    for (std::string part; std::getline(parts, part, ':');)
        if (!part.empty()) add(part);
    return dirs;
}

bool DesktopEntryAppCheck::IsInstalled(const std::string& package) {
    if (!IsPackageName(package)) return false;
    for (const fs::path& dir : dataDirs_) {
        std::error_code ec;
        // With the error code passed, a folder that is missing or can't be read counts as no match
        // instead of throwing, and the search moves on.
        if (fs::is_regular_file(dir / "applications" / (package + ".desktop"), ec)) return true;
    }
    return false;
}
