// The desktop realtime database: the root node of an address, streamed as server-sent events
// ("put" and "patch" with a path and data), rebuilt here and handed whole to the listeners.
#pragma once

#include <chrono>
#include <cstddef>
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
    long defaultRetryMs = 3000;  // when the server names no reconnection delay
    long minRetryMs = 500;       // whatever the server names
    long maxRetryMs = 5 * 60 * 1000;
};

class EventStreamDatabase : public RealtimeDatabase, private DatabaseReference {
  public:
    // An empty `url` means no database: nothing is ever subscribed.
    explicit EventStreamDatabase(std::string url, DatabaseLimits limits = {});
    ~EventStreamDatabase() override;

    DatabaseReference& RootReference() override { return *this; }
    // Called every frame: moves the stream on and delivers what arrived.
    void Pump();

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kEveryListener = ~size_t{0};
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
    void Ended(const std::string& why);
    void QueueValueIfChanged();
    void QueueError(const std::string& message);

    std::string url_;
    DatabaseLimits limits_;
    std::vector<Handler> handlers_;
    std::vector<Notification> queue_;
    nlohmann::json root_;
    std::optional<std::string> delivered_;  // the last value handed out
    bool changed_ = false;                  // the root changed since the last delivery
    CURL* stream_ = nullptr;
    curl_slist* headers_ = nullptr;
    char curlError_[CURL_ERROR_SIZE] = {};
    std::unique_ptr<EventStreamParser> parser_;
    bool statusChecked_ = false;
    bool gotEvent_ = false;  // this connection carried an event
    std::string abortReason_;
    int failures_ = 0;  // connections in a row that carried no event
    std::optional<long> serverRetryMs_;
    Clock::time_point lastByte_;
    std::optional<Clock::time_point> nextAttempt_;
    CurlMulti multi_;  // last, so the stream's handle goes before the rest
};
