// The engine log: one plain line per event, kept in a bounded ring for the headless `log`
// command, echoed to stderr, and on desktop also kept in a size-bounded file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Log {
  public:
    // A window runs for days without reading its lines: the ring keeps the latest ones and
    // counts the rest. A line longer than kMaxLineBytes is cut (an answer or catalogue text
    // may be written into a line whole).
    static constexpr size_t kMaxLines = 1000;
    static constexpr size_t kMaxLineBytes = 4096;
    // The file is started afresh when it would pass this size; the previous one is kept
    // beside it with the suffix ".old", so the log never takes more than twice this.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    void Write(const std::string& line);
    // Lines written since the last call that are still in the ring.
    std::vector<std::string> TakeLines();
    // How many lines written since the last call fell out of the ring unread.
    size_t TakeDropped();
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    // Appends every later line to `path`; false (and no file) when it cannot be opened.
    bool SetFile(const std::filesystem::path& path, size_t maxBytes = kMaxFileBytes);

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    void WriteFile(const std::string& line);

    std::deque<std::string> pending_;
    size_t dropped_ = 0;
    bool echo_ = true;
    std::unique_ptr<std::FILE, Closer> file_;
    std::filesystem::path path_;
    size_t fileBytes_ = 0;
    size_t maxFileBytes_ = kMaxFileBytes;
};
