// The realtime database as the promotion catalogue sees it: a node whose whole value is
// handed to its listeners, as raw JSON text, on the main thread.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The keys of a database path such as "/a/b"; empty segments are skipped.
inline std::vector<std::string> DatabasePathSegments(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

struct DatabaseError {
    std::string Message;
};

// A node's value at one moment; empty raw text when the node holds nothing.
class DataSnapshot {
  public:
    DataSnapshot() = default;
    explicit DataSnapshot(std::string rawJson) : rawJson_(std::move(rawJson)) {}
    const std::string& GetRawJsonValue() const { return rawJson_; }

  private:
    std::string rawJson_;
};

struct ValueChangedEventArgs {
    std::optional<DatabaseError> databaseError;  // set when the listener lost the node
    DataSnapshot Snapshot;
};

class DatabaseReference {
  public:
    using Handler =
        std::function<void(const DatabaseReference& sender, const ValueChangedEventArgs& args)>;
    virtual ~DatabaseReference() = default;
    // Never removed. The handler gets the node's current value once it is known and every
    // change after that, plus errors; always later, from the frame loop, never from inside
    // this call.
    virtual void AddValueChanged(Handler handler) = 0;
};

class RealtimeDatabase {
  public:
    virtual ~RealtimeDatabase() = default;
    // The root node: the whole database.
    virtual DatabaseReference& RootReference() = 0;
};
