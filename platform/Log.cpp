// Log lines go out at once so a crash never hides the last event.
#include "platform/Log.h"

#include <system_error>
#include <utility>

// Each line goes to stderr if echo is on, into a bounded queue that TakeLines empties, and, once
// SetFile has opened one, into a size-limited file. A full queue gives up its oldest line, counted
// for TakeDropped.
void Log::Write(const std::string& line) {
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (pending_.size() == kMaxLines) {
        pending_.pop_front();
        ++dropped_;
    }
    if (line.size() <= kMaxLineBytes) {
        pending_.push_back(line);
    } else {
        // Cut between characters, never inside one.
        size_t end = kMaxLineBytes;
        // A 10xxxxxx byte continues a UTF-8 character, so the cut backs up to the lead byte and
        // drops that character whole.
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        pending_.push_back(line.substr(0, end) + " [cut]");
    }
    if (file_) WriteFile(pending_.back());
}

bool Log::SetFile(const std::filesystem::path& path, size_t maxBytes) {
    file_.reset(std::fopen(path.c_str(), "a"));
    if (!file_) return false;
    path_ = path;
    maxFileBytes_ = maxBytes;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    fileBytes_ = ec ? 0 : static_cast<size_t>(size);
    return true;
}

void Log::WriteFile(const std::string& line) {
    size_t bytes = line.size() + 1;
    // With a limit of 100 and 90 bytes written, a 10-byte line plus newline makes 101 and rolls
    // over; an empty file takes a line of any length.
    if (fileBytes_ > 0 && fileBytes_ + bytes > maxFileBytes_) {
        file_.reset();
        std::error_code ec;
        std::filesystem::rename(path_, path_.string() + ".old", ec);
        // After a failed rename the full file is still in place, so "w" empties it to match the
        // zero count.
        file_.reset(std::fopen(path_.c_str(), ec ? "w" : "a"));
        fileBytes_ = 0;
        if (!file_) return;
    }
    std::fprintf(file_.get(), "%s\n", line.c_str());
    std::fflush(file_.get());
    fileBytes_ += bytes;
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
