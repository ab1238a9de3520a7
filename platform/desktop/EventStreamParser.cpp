// Lines may end in CR, LF or CR LF, and a chunk may split a CR LF pair.
#include "platform/desktop/EventStreamParser.h"

#include <charconv>

// Feed gathers bytes in line_ and passes each finished line to Line, which builds up event_ and
// data_ until a blank line turns them into one event. All three are kept between calls, so a chunk
// may end in the middle of a line or an event.
bool EventStreamParser::Feed(std::string_view bytes, std::vector<ServerEvent>& events) {
    for (char c : bytes) {
        if (afterCR_) {
            afterCR_ = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            afterCR_ = c == '\r';
            Line(events);
            continue;
        }
        line_ += c;
        // The unfinished line counts together with the data already gathered, so many short data
        // lines reach the limit just as one long line does.
        if (line_.size() + data_.size() > maxEventBytes_) return false;
    }
    return true;
}

void EventStreamParser::Line(std::vector<ServerEvent>& events) {
    std::string line;
    line.swap(line_);
    if (line.empty()) {  // a blank line ends the event
        if (!data_.empty()) {
            data_.pop_back();  // the last line's newline
            events.push_back({event_.empty() ? "message" : event_, std::move(data_)});
        }
        data_.clear();
        event_.clear();
        return;
    }
    if (line.starts_with(':')) return;  // a comment
    size_t colon = line.find(':');
    std::string field = line.substr(0, colon);
    std::string value;
    if (colon != std::string::npos) {
        value = line.substr(colon + 1);
        // One space at most is dropped: "data:  x" keeps the second space before the x.
        if (value.starts_with(' ')) value.erase(0, 1);
    }
    if (field == "event") {
        event_ = value;
    } else if (field == "data") {
        data_ += value;
        data_ += '\n';
    } else if (field == "retry") {
        long ms = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
        if (ec == std::errc() && end == value.data() + value.size() && !value.empty() &&
            value[0] != '-')
            retryMs_ = ms;
    }
}
