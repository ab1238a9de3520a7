// Reads a server-sent event stream: lines into events with a type and data, comments skipped,
// the server's reconnection delay kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServerEvent {
    std::string event;  // "message" when the server names none
    std::string data;
};

class EventStreamParser {
  public:
    explicit EventStreamParser(size_t maxEventBytes) : maxEventBytes_(maxEventBytes) {}

    // Appends the complete events in `bytes` to `events`. False once an event or line grows past
    // the limit; the stream is unusable after that.
    bool Feed(std::string_view bytes, std::vector<ServerEvent>& events);
    // The last reconnection delay the server asked for, in milliseconds.
    std::optional<long> retryMs() const { return retryMs_; }

  private:
    void Line(std::vector<ServerEvent>& events);

    size_t maxEventBytes_;
    std::string line_;
    std::string event_;
    std::string data_;
    bool afterCR_ = false;
    std::optional<long> retryMs_;
};
