// The desktop realtime database: the root node of an address, streamed as server-sent events
// ("put" and "patch" with a path and data), rebuilt here and handed whole to the listeners.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/RealtimeDatabase.h"
#include "platform/desktop/CurlMulti.h"
#include "platform/desktop/EventStreamParser.h"

struct DatabaseLimits {
    long connectTimeoutSeconds = 10;
    // The server sends a keep-alive every 30 seconds; a stream silent for this long is dead.
    long silenceSeconds = 90;
    size_t maxEventBytes = size_t{8} << 20;
    // The whole root as JSON text; a change past it is refused and the last good root kept.
    size_t maxRootBytes = size_t{1} << 20;
    long defaultRetryMs = 3000;  // when the server names no reconnection delay
    long minRetryMs = 500;       // whatever the server names
    long maxRetryMs = 5 * 60 * 1000;
};

class EventStreamDatabase : public RealtimeDatabase, private DatabaseReference {
  public:
    // An empty `url` means no database: nothing is ever subscribed. A `caFile` names the
    // authorities trusted instead of the system's.
    // With `wake`, a loop that sleeps is woken (from another thread) when the stream has data.
    explicit EventStreamDatabase(std::string url, DatabaseLimits limits = {},
                                 std::string caFile = "", const std::function<void()>& wake = {});
    ~EventStreamDatabase() override;

    DatabaseReference& RootReference() override { return *this; }
    // Called every frame: moves the stream on and delivers what arrived.
    void Pump();
    // Until the next connection attempt, or while the stream is open its silence limit or
    // curl's next time-out; 0 while something waits to be delivered.
    double SecondsUntilDue() const;

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kEveryListener = ~size_t{0};
    // An event's text never grows more than this in the root's text (a number such as 1e15
    // comes out longer), unless a list becomes an object.
    static constexpr size_t kGrowth = 5;
    struct Notification {
        std::optional<DatabaseError> error;
        std::string rawJson;
        size_t onlyListener;  // kEveryListener, or the one that was just added
    };

    void AddValueChanged(Handler handler) override;
    static size_t OnBytes(char* data, size_t size, size_t count, void* self);
    size_t Receive(std::string_view bytes);
    bool Apply(const ServerEvent& event);
    void Connect();
    void KeepRootWithinCap();
    void Ended(const std::string& why);
    void QueueValueIfChanged();
    void QueueError(const std::string& message);

    std::string url_;
    DatabaseLimits limits_;
    std::string caFile_;
    std::vector<Handler> handlers_;
    std::vector<Notification> queue_;
    nlohmann::json root_;
    std::string goodRoot_;                  // the last root measured within the cap, as text
    size_t editedBytes_ = 0;                // event text applied since goodRoot_ was taken
    bool madeObject_ = false;               // and a list became an object on the way
    bool refusing_ = false;                 // the last change was refused
    bool refused_ = false;                  // a refusal to report at the next pump
    std::optional<std::string> delivered_;  // the last value handed out
    bool changed_ = false;                  // the root changed since the last delivery
    CURL* stream_ = nullptr;
    curl_slist* headers_ = nullptr;
    char curlError_[CURL_ERROR_SIZE] = {};
    std::unique_ptr<EventStreamParser> parser_;
    bool statusChecked_ = false;
    std::string abortReason_;
    int failures_ = 0;  // connections in a row that closed before they had lasted
    std::optional<long> serverRetryMs_;
    Clock::time_point connectedAt_;
    Clock::time_point lastByte_;
    std::optional<Clock::time_point> nextAttempt_;
    CurlMulti multi_;  // last, so the stream's handle goes before the rest
};
