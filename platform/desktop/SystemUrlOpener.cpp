// The address goes to xdg-open as one argument, with no shell in between.
#include "platform/desktop/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/Log.h"

extern char** environ;

bool SystemUrlOpener::IsAllowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool controlFree =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    return controlFree && (scheme == "http" || scheme == "https" || scheme == "market");
}

void SystemUrlOpener::Open(const std::string& url) {
    std::string shown = url.substr(0, url.find('?'));
    if (!IsAllowed(url)) {
        log_.Write("Refused to open " + shown + ": only http, https and market addresses open");
        return;
    }
    log_.Write("Opening " + shown);
    if (!launch_) return;
    // The handler may take a while to hand over; never hold up a frame for it.
    std::thread([url] {
        const char* argv[] = {"xdg-open", url.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) ==
            0)
            waitpid(pid, nullptr, 0);
    }).detach();
}
