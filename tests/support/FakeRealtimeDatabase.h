// A realtime database for tests: the test hands values and errors to the listeners.
#pragma once

#include <string>
#include <vector>

#include "platform/RealtimeDatabase.h"

// Acts as both the database and its root reference, so listeners added through either land in one
// list, and Send or SendError calls them before returning.
struct FakeRealtimeDatabase : RealtimeDatabase, DatabaseReference {
    std::vector<Handler> handlers;

    DatabaseReference& RootReference() override { return *this; }
    void AddValueChanged(Handler handler) override { handlers.push_back(std::move(handler)); }

    void Send(const std::string& rawJson) { Deliver({std::nullopt, DataSnapshot(rawJson)}); }
    void SendError(const std::string& message) { Deliver({DatabaseError{message}, {}}); }

  private:
    void Deliver(const ValueChangedEventArgs& args) {
        // The count is taken first, so a handler added during delivery waits for the next event.
        for (size_t i = 0, n = handlers.size(); i < n; ++i)
            handlers[i](*this, args);
    }
};
