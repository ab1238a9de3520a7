// The browser reconnects a dropped stream by itself and the server sends the whole root in a
// "put" at "/" each time; listeners see the root only when its text differs from the last.
#include "platform/web/EventSourceDatabase.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/WebLoader.h"

// The stream's events wait in a list in the page until the next pump takes them.
EM_JS(int, puzzleduo_stream_open, (const char* url), {
    var streams = Module.puzzleduoStreams || (Module.puzzleduoStreams = {next : 1});
    var id = streams.next++;
    var queue = [];
    var source = new EventSource(UTF8ToString(url));
    var keep = function(name) {
        // EventSource hands named events only to listeners for that name, so each name needs its
        // own.
        source.addEventListener(
            name, function(e) {
                queue.push([ name, e.data ]);
            });
    };
    keep("put");
    keep("patch");
    keep("cancel");
    source.onerror = function() {
        // An error also comes when the browser is about to reconnect by itself; only the closed
        // state is final and worth reporting.
        if (source.readyState == EventSource.CLOSED) queue.push([ "closed", "" ]);
    };
    streams[id] = {source : source, queue : queue};
    return id;
});

// Empties the queue and returns it as a JSON array of [name, data] pairs in order of arrival, or
// null when nothing waits. The text is allocated on the program's heap, and the caller frees it.
EM_JS(char*, puzzleduo_stream_take, (int id), {
    var stream = Module.puzzleduoStreams[id];
    if (!stream || stream.queue.length == 0) return 0;
    var text = JSON.stringify(stream.queue.splice(0));
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, puzzleduo_stream_close, (int id), {
    var stream = Module.puzzleduoStreams[id];
    if (stream) stream.source.close();
    delete Module.puzzleduoStreams[id];
});

namespace {

// Sets or, for null, removes the value at `path`; parents left empty go too, as the server
// holds no empty nodes. Lists are addressed as objects keyed by their positions.
void SetAt(nlohmann::json& node, const std::vector<std::string>& path, size_t depth,
           const nlohmann::json& value) {
    if (depth == path.size()) {
        node = value;
        return;
    }
    // A list such as ["a","b"] becomes {"0":"a","1":"b"} and stays an object afterwards, so one
    // position can be set or removed by its key.
    if (node.is_array()) {
        nlohmann::json object = nlohmann::json::object();
        for (size_t i = 0; i < node.size(); ++i)
            object[std::to_string(i)] = node[i];
        node = std::move(object);
    }
    // A plain value in the way gives place to an object when something is set below it; a removal
    // below it has nothing to remove.
    if (!node.is_object()) {
        if (value.is_null()) return;
        node = nlohmann::json::object();
    }
    // Indexing creates a missing key as null, and the erase below takes it out again if nothing
    // was set. Removing a/b from {"a":{"b":1}} empties the inner object, which turns null, so "a"
    // goes too and the root ends as null.
    SetAt(node[path[depth]], path, depth + 1, value);
    if (node[path[depth]].is_null()) node.erase(path[depth]);
    if (node.empty()) node = nullptr;
}

}  // namespace

EventSourceDatabase::EventSourceDatabase(std::string url, Log& log)
    : url_(std::move(url)), log_(log) {}

EventSourceDatabase::~EventSourceDatabase() {
    if (stream_) puzzleduo_stream_close(stream_);
}

// The handler is not called from here, even when the root is already known: its index waits in
// fresh_ for the next Pump. One stream serves all listeners; after a lost one is closed, the next
// listener added opens another.
void EventSourceDatabase::AddValueChanged(Handler handler) {
    handlers_.push_back(std::move(handler));
    fresh_.push_back(handlers_.size() - 1);
    if (stream_ || url_.empty()) return;
    if (!IsWebAddress(url_)) {
        log_.Write("The database address is not an http or https one; no database");
        // With the address cleared, later listeners return early and the message is logged once.
        url_.clear();
        return;
    }
    stream_ = puzzleduo_stream_open(url_.c_str());
}

bool EventSourceDatabase::Apply(nlohmann::json& root, const std::string& event,
                                const std::string& data) {
    std::string error;
    auto message = ParseJson(data, error);
    if (!message || !message->is_object() || !message->contains("path") ||
        !(*message)["path"].is_string() || !message->contains("data"))
        return false;
    std::vector<std::string> path = DatabasePathSegments((*message)["path"].get<std::string>());
    const nlohmann::json& value = (*message)["data"];
    // SetAt recurses once per segment, so this limit bounds its depth as well as the tree's.
    if (path.size() > size_t(kJsonMaxDepth)) return false;
    if (event == "put") {
        SetAt(root, path, 0, value);
        return true;
    }
    // A patch sets each named child by itself and leaves its siblings alone: {"b":1,"c":null} at
    // /a sets a/b, removes a/c and keeps a/d. A key may hold several path segments.
    if (!value.is_object()) return false;
    for (auto& [key, child] : value.items()) {
        std::vector<std::string> at = path;
        for (auto& segment : DatabasePathSegments(key))
            at.push_back(segment);
        // A child that lies too deep is left out while the others still apply, and the event
        // counts as well formed.
        if (at.size() <= size_t(kJsonMaxDepth)) SetAt(root, at, 0, child);
    }
    return true;
}

// Applies the whole waiting batch before calling anyone, so several events in one frame reach a
// listener as one call with the final root.
void EventSourceDatabase::Pump() {
    if (!stream_) return;
    std::optional<DatabaseError> lost;
    if (char* taken = puzzleduo_stream_take(stream_)) {
        std::string error;
        auto events = ParseJson(taken, error);
        std::free(taken);
        for (const auto& e : events ? *events : nlohmann::json::array()) {
            const std::string name = e[0].get<std::string>(), data = e[1].get<std::string>();
            if (name == "cancel" || name == "closed") {
                lost = DatabaseError{name == "cancel"
                                         ? "the server cancelled the subscription: " + data
                                         : "the stream was refused or closed"};
                log_.Write("Database: " + lost->Message);
            } else if (Apply(root_, name, data)) {
                known_ = true;
            } else {
                log_.Write("Database: a malformed " + name + " event was skipped");
            }
        }
    }
    DatabaseReference& self = *this;
    // A lost stream brings listeners the error alone, even if the same batch changed the root.
    // They stay registered, and with the stream at 0 later pumps do nothing.
    if (lost) {
        for (auto& handler : handlers_)
            handler(self, ValueChangedEventArgs{lost, {}});
        puzzleduo_stream_close(stream_);
        stream_ = 0;
        return;
    }
    // Until an event has been applied, a null root means "not yet known" and must not be shown as
    // an empty database.
    if (!known_) return;
    std::string text = root_.is_null() ? "" : root_.dump();
    // Nothing has been delivered at first, so the first known root counts as changed even when it
    // is null.
    bool changed = text != delivered_;
    delivered_ = text;
    std::vector<size_t> due;
    if (changed)
        for (size_t i = 0; i < handlers_.size(); ++i)
            due.push_back(i);
    else
        due = fresh_;
    // Cleared in both cases, since a changed root goes to every listener, the new ones included.
    fresh_.clear();
    for (size_t i : due)
        handlers_[i](self, ValueChangedEventArgs{std::nullopt, DataSnapshot(text)});
}
