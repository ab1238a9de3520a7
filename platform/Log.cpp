// Log lines go out at once so a crash never hides the last event.
#include "platform/Log.h"

#include <cstdio>
#include <utility>

void Log::Write(const std::string& line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (pending_.size() == kMaxLines) {
        pending_.pop_front();
        ++dropped_;
    }
    if (line.size() <= kMaxLineBytes) {
        pending_.push_back(line);
        return;
    }
    // Cut between characters, never inside one.
    size_t end = kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    pending_.push_back(line.substr(0, end) + " [cut]");
}

std::vector<std::string> Log::TakeLines() {
    std::vector<std::string> out(std::make_move_iterator(pending_.begin()),
                                 std::make_move_iterator(pending_.end()));
    pending_.clear();
    return out;
}

size_t Log::TakeDropped() {
    return std::exchange(dropped_, 0);
}
