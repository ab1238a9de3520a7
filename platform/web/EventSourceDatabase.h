// The realtime database in the browser: the root node streamed by the browser's EventSource
// ("put" and "patch" events with a path and data), rebuilt here and handed whole to listeners.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/RealtimeDatabase.h"

class Log;

class EventSourceDatabase : public RealtimeDatabase, private DatabaseReference {
  public:
    // An empty `url` means no database: nothing is ever subscribed.
    EventSourceDatabase(std::string url, Log& log);
    ~EventSourceDatabase() override;
    EventSourceDatabase(const EventSourceDatabase&) = delete;
    EventSourceDatabase& operator=(const EventSourceDatabase&) = delete;

    DatabaseReference& RootReference() override { return *this; }
    // Called every frame: takes what the stream delivered and hands a changed root out.
    void Pump();

    // The root after one "put" or "patch" event's JSON text; false, root untouched, when the
    // event is malformed.
    static bool Apply(nlohmann::json& root, const std::string& event, const std::string& data);

  private:
    void AddValueChanged(Handler handler) override;

    std::string url_;
    Log& log_;
    int stream_ = 0;  // the browser's stream, 0 before the first listener
    std::vector<Handler> handlers_;
    std::vector<size_t> fresh_;  // listeners that have not had the current value yet
    nlohmann::json root_;
    bool known_ = false;  // the first put arrived
    std::optional<std::string> delivered_;
};
