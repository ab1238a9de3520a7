// Each line goes out in one append, so lines of two running copies never interleave.
#include "platform/desktop/AnalyticsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

// Turns each event into one line of JSON stamped by the clock and appends it, opening and closing
// the file every time; a failure goes to the log and never to the caller.
void AnalyticsFile::LogEvent(const std::string& name) {
    nlohmann::json line = {{"time", now_()}, {"event", name}};
    // Invalid UTF-8 in a name is replaced here; the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ssize_t written = fd < 0 ? -1 : ::write(fd, text.data(), text.size());
    // Saved before close, which may overwrite errno.
    int err = errno;
    if (fd >= 0) ::close(fd);
    if (written != static_cast<ssize_t>(text.size()))
        log_.Write("Analytics event " + name + " not written to " + file_.string() + ": " +
                   (written < 0 ? std::strerror(err) : "short write"));
}
