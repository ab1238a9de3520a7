// Log lines go out at once so a crash never hides the last event.
#include "platform/Log.h"

#include <cstdio>

void Log::Write(const std::string& line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    pending_.push_back(line);
}

std::vector<std::string> Log::TakeLines() {
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}
