// The engine log: one plain line per event, to stderr and kept in a bounded ring for the
// headless `log` command.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class Log {
  public:
    // A window runs for days without reading its lines: the ring keeps the latest ones and
    // counts the rest. A line longer than kMaxLineBytes is cut (an answer or catalogue text
    // may be written into a line whole).
    static constexpr size_t kMaxLines = 1000;
    static constexpr size_t kMaxLineBytes = 4096;

    void Write(const std::string& line);
    // Lines written since the last call that are still in the ring.
    std::vector<std::string> TakeLines();
    // How many lines written since the last call fell out of the ring unread.
    size_t TakeDropped();
    void SetEcho(bool toStderr) { echo_ = toStderr; }

  private:
    std::deque<std::string> pending_;
    size_t dropped_ = 0;
    bool echo_ = true;
};
