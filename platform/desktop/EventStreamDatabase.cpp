// The server sends the whole root in a "put" at "/" on every (re)connection and changes after
// that; listeners see the root only when its text differs from what they saw last.
#include "platform/desktop/EventStreamDatabase.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/JsonText.h"

namespace {

// Keeps a local copy of a remote JSON tree by applying the edits of a long-lived HTTP event
// stream, and tells listeners about it from the frame loop. Bytes go from curl through the parser
// into edits on the root, which is then written out as text, measured against the cap and kept as
// the last good state. Receiving only sets flags and queues errors; handlers run at the end of a
// pump. Whichever way a stream ends, one routine picks the delay before the next attempt.
bool Index(const std::string& key, size_t& index) {
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    return ec == std::errc() && end == key.data() + key.size() && !key.empty();
}

// A list keyed by anything but its positions becomes an object, as the server would store it.
void ToObject(nlohmann::json& node) {
    nlohmann::json object = nlohmann::json::object();
    for (size_t i = 0; i < node.size(); ++i)
        object[std::to_string(i)] = std::move(node[i]);
    node = std::move(object);
}

// Finds or makes the child for one path segment. In a list of three, "1" is the existing element,
// "3" appends one, and "7" or "name" first turns the list into an object with keys "0", "1" and
// "2".
nlohmann::json& Child(nlohmann::json& node, const std::string& key, bool& madeObject) {
    if (node.is_array()) {
        size_t index = 0;
        bool numeric = Index(key, index);
        if (numeric && index < node.size()) return node[index];
        if (numeric && index == node.size()) {
            node.push_back(nullptr);
            return node.back();
        }
        ToObject(node);
        madeObject = true;
    }
    // A plain value or null in the way gives place to an object, as a node can't hold both a value
    // and children.
    if (!node.is_object()) node = nlohmann::json::object();
    return node[key];
}

// Removes the value at `path`; parents left empty go too, as the server holds no empty nodes.
void RemoveAt(nlohmann::json& node, const std::vector<std::string>& path, size_t depth) {
    if (depth == path.size()) {
        node = nullptr;
        return;
    }
    const std::string& key = path[depth];
    size_t index = 0;
    if (node.is_object()) {
        auto it = node.find(key);
        if (it == node.end()) return;
        RemoveAt(*it, path, depth + 1);
        // Null is how the deeper call reports that nothing is left. Removing a/b from
        // {"a":{"b":1}} empties "a", which becomes null and is erased here, and then the root
        // becomes null as well.
        if (it->is_null()) node.erase(it);
    } else if (node.is_array() && Index(key, index) && index < node.size()) {
        RemoveAt(node[index], path, depth + 1);
        // Only nulls at the end are trimmed, so later elements keep their positions: [1,2,3]
        // without index 1 is [1,null,3], and without index 2 after that it is [1].
        while (!node.empty() && node.back().is_null())
            node.erase(node.size() - 1);
    } else {
        return;
    }
    if (node.empty()) node = nullptr;
}

void SetAt(nlohmann::json& root, const std::vector<std::string>& path, nlohmann::json value,
           bool& madeObject) {
    // Writing null means removal, and it must not take the path below, which would create the
    // missing parents.
    if (value.is_null()) {
        RemoveAt(root, path, 0);
        return;
    }
    nlohmann::json* node = &root;
    for (const std::string& key : path)
        node = &Child(*node, key, madeObject);
    *node = std::move(value);
}

}  // namespace

EventStreamDatabase::EventStreamDatabase(std::string url, DatabaseLimits limits, std::string caFile,
                                         const std::function<void()>& wake)
    : url_(std::move(url)), limits_(limits), caFile_(std::move(caFile)), multi_(wake) {}

EventStreamDatabase::~EventStreamDatabase() {
    // The transfer goes before its header list, because curl keeps a pointer to the list and makes
    // no copy.
    if (stream_) multi_.Remove(stream_);
    curl_slist_free_all(headers_);
}

void EventStreamDatabase::AddValueChanged(Handler handler) {
    handlers_.push_back(std::move(handler));
    if (url_.empty()) return;
    // A listener that joins late gets the last delivered value at the next pump, addressed to it
    // alone so the others don't see it twice.
    if (delivered_) queue_.push_back({std::nullopt, *delivered_, handlers_.size() - 1});
    // The first listener is what schedules a connection. With a stream open or a retry already
    // waiting, later ones just share it.
    if (!stream_ && !nextAttempt_) nextAttempt_ = Clock::now();
}

double EventStreamDatabase::SecondsUntilDue() const {
    if (editedBytes_ > 0 || refused_ || changed_ || !queue_.empty()) return 0;
    auto until = [](Clock::time_point t) {
        return std::chrono::duration<double>(t - Clock::now()).count();
    };
    // The silence deadline counts too, or a sleeping loop would not wake to drop a stream on which
    // nothing arrives.
    if (stream_)
        return std::min(multi_.SecondsUntilDue(),
                        until(lastByte_ + std::chrono::seconds(limits_.silenceSeconds)));
    return nextAttempt_ ? until(*nextAttempt_) : std::numeric_limits<double>::infinity();
}

void EventStreamDatabase::Pump() {
    if (!stream_ && nextAttempt_ && Clock::now() >= *nextAttempt_) {
        // Cleared before connecting, since a connection that fails at once sets the time of the
        // next attempt itself.
        nextAttempt_.reset();
        Connect();
    }
    // What arrived while frames were late is read before the stream is judged silent.
    multi_.Pump();
    if (stream_ && Clock::now() - lastByte_ > std::chrono::seconds(limits_.silenceSeconds)) {
        multi_.Remove(stream_);
        stream_ = nullptr;
        Ended("no data for " + std::to_string(limits_.silenceSeconds) + " seconds");
    }
    // Measuring comes before the two flag tests below because it may set either flag, and the
    // result then goes out in this same pump.
    if (editedBytes_ > 0) KeepRootWithinCap();
    if (refused_) {
        refused_ = false;
        QueueError("Database root over " + std::to_string(limits_.maxRootBytes) +
                   " bytes refused; the last good one kept");
    }
    if (changed_) {
        changed_ = false;
        QueueValueIfChanged();
    }
    // A handler may add another listener, which queues more; that waits for the next pump.
    auto notifications = std::exchange(queue_, {});
    for (auto& n : notifications) {
        ValueChangedEventArgs args{n.error, DataSnapshot(n.rawJson)};
        if (n.onlyListener != kEveryListener) {
            handlers_[n.onlyListener](*this, args);
            continue;
        }
        // The count is taken before the first call, so a listener added by a handler isn't run for
        // this notification.
        for (size_t i = 0, count = handlers_.size(); i < count; ++i)
            handlers_[i](*this, args);
    }
}

void EventStreamDatabase::Connect() {
    connectedAt_ = Clock::now();
    CURL* easy = curl_easy_init();
    if (!easy) {
        Ended("the stream cannot be started");
        return;
    }
    curl_slist_free_all(headers_);
    headers_ = curl_slist_append(nullptr, "Accept: text/event-stream");
    curlError_[0] = 0;
    // The chain stops at the first option that fails, and then the handle is given up. Redirects
    // are held to http and https like the address itself. No limit is set on the total time, since
    // the stream is meant to stay open; silence is judged in the pump instead.
    bool set =
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        (caFile_.empty() || curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str()) == CURLE_OK) &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "PuzzleDuo") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBytes) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_) == CURLE_OK;
    if (!set) {
        curl_easy_cleanup(easy);
        Ended("the stream cannot be set up");
        return;
    }
    // A fresh parser for each connection keeps half an event from the old stream from being joined
    // to the first bytes of the new one.
    parser_ = std::make_unique<EventStreamParser>(limits_.maxEventBytes);
    statusChecked_ = false;
    abortReason_.clear();
    // Silence is counted from the attempt itself, so a server that accepts and never answers is
    // dropped as well.
    lastByte_ = connectedAt_;
    stream_ = easy;
    bool added = multi_.Add(easy, [this](CURL* e, CURLcode result) {
        stream_ = nullptr;
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        // The loader's own reason comes first: when the write callback refuses data, curl reports
        // just a write error, which would hide the cause.
        std::string why = abortReason_;
        if (why.empty() && status != 0 && status != 200) why = "HTTP " + std::to_string(status);
        if (why.empty() && result != CURLE_OK)
            why = curlError_[0] ? curlError_ : curl_easy_strerror(result);
        if (why.empty()) why = "closed by the server";
        Ended(why);
    });
    if (!added) {
        stream_ = nullptr;
        Ended("the stream cannot be started");
    }
}

size_t EventStreamDatabase::OnBytes(char* data, size_t size, size_t count, void* self) {
    return static_cast<EventStreamDatabase*>(self)->Receive(std::string_view(data, size * count));
}

size_t EventStreamDatabase::Receive(std::string_view bytes) {
    lastByte_ = Clock::now();
    if (!statusChecked_) {
        // The status is known once body bytes arrive, so one test per connection is enough, and an
        // error page never reaches the parser.
        statusChecked_ = true;
        long status = 0;
        curl_easy_getinfo(stream_, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) {
            abortReason_ = "HTTP " + std::to_string(status);
            // Taking fewer bytes than offered makes curl end the transfer, and the completion then
            // reports the stored reason.
            return 0;
        }
    }
    std::vector<ServerEvent> events;
    if (!parser_->Feed(bytes, events)) {
        abortReason_ = "an event larger than " + std::to_string(limits_.maxEventBytes) + " bytes";
        return 0;
    }
    // Kept beyond this connection, as it sets the base delay of later retries.
    if (parser_->retryMs()) serverRetryMs_ = parser_->retryMs();
    bool good = true;
    for (size_t i = 0; i < events.size() && good; ++i)
        good = Apply(events[i]);
    // The root is measured at each pump; between pumps only when it may have outgrown the cap.
    if (madeObject_ || goodRoot_.size() + kGrowth * editedBytes_ > limits_.maxRootBytes)
        KeepRootWithinCap();
    return good ? bytes.size() : 0;
}

bool EventStreamDatabase::Apply(const ServerEvent& event) {
    if (event.event == "keep-alive") return true;
    if (event.event == "cancel") {  // the server ends the stream after it
        // Returning true leaves the transfer running until it closes, after which the usual retry
        // follows.
        QueueError("the server cancelled the subscription: " + event.data);
        return true;
    }
    if (event.event == "auth_revoked") {
        abortReason_ = "the server revoked the credential";
        return false;
    }
    if (event.event != "put" && event.event != "patch") return true;
    // An event larger than the whole root may be cannot leave a root within the cap; refused
    // before it is parsed, a large one costs the frame nothing.
    if (event.data.size() > limits_.maxRootBytes) {
        // `refusing_` marks the whole run and `refused_` asks the pump for one report. The first
        // oversized event sets both; a second finds `refusing_` set and asks for nothing, even
        // after the pump has cleared `refused_`.
        refused_ = refused_ || !refusing_;
        refusing_ = true;
        return true;
    }
    std::string error;
    auto message = ParseJson(event.data, error);
    bool good = message && message->is_object() && message->contains("path") &&
                (*message)["path"].is_string() && message->contains("data");
    std::vector<std::string> path;
    if (good) {
        path = DatabasePathSegments((*message)["path"].get<std::string>());
        // A patch is walked key by key, so its data has to be an object; a put may carry any
        // value, null included.
        good = path.size() <= size_t(kJsonMaxDepth) &&
               (event.event == "put" || (*message)["data"].is_object());
    }
    if (!good) {
        abortReason_ = "a malformed " + event.event + " event";
        return false;
    }
    nlohmann::json& data = (*message)["data"];
    if (event.event == "put") {
        SetAt(root_, path, std::move(data), madeObject_);
    } else {
        // A patch key may itself split into several segments. Each entry is written at its own
        // place below the path, and siblings it doesn't name stay as they are.
        for (auto& [key, value] : data.items()) {
            std::vector<std::string> at = path;
            for (auto& segment : DatabasePathSegments(key))
                at.push_back(segment);
            // An entry that is too deep is skipped alone; the rest of the patch still applies.
            if (at.size() > size_t(kJsonMaxDepth)) continue;
            SetAt(root_, at, value, madeObject_);
        }
    }
    editedBytes_ += event.data.size();
    return true;
}

void EventStreamDatabase::KeepRootWithinCap() {
    editedBytes_ = 0;
    madeObject_ = false;
    std::string text =
        root_.is_null() ? "" : root_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > limits_.maxRootBytes) {
        // Reported once for a run of refusals, so a server that keeps sending them fills no log.
        refused_ = refused_ || !refusing_;
        refusing_ = true;
        std::string error;
        auto good = ParseJson(goodRoot_, error);
        // The rollback drops all edits since the last good measurement, not just the one that went
        // over. If the kept text doesn't parse, the root becomes null.
        root_ = good ? std::move(*good) : nlohmann::json();
        return;
    }
    // One root within the cap ends the run, so the next refusal is reported again.
    refusing_ = false;
    if (text != goodRoot_) changed_ = true;
    goodRoot_ = std::move(text);
}

void EventStreamDatabase::Ended(const std::string& why) {
    // Every close counts, events or not, so a server that answers and hangs up at once waits
    // longer each time; a stream that outlived a keep-alive window was a working one.
    if (Clock::now() - connectedAt_ >= std::chrono::seconds(limits_.silenceSeconds)) failures_ = 0;
    ++failures_;
    // The server's retry time, if it gave one, replaces the default but can't go below the
    // minimum. With a base of 1000 and a maximum of 60000, the first failure waits 1000, the third
    // 4000, and the seventh reaches 64000 and is cut to 60000.
    long delay = std::max(serverRetryMs_.value_or(limits_.defaultRetryMs), limits_.minRetryMs);
    for (int i = 1; i < failures_ && delay < limits_.maxRetryMs; ++i)
        delay *= 2;
    delay = std::min(delay, limits_.maxRetryMs);
    QueueError("Database connection lost: " + why + "; next try in " + std::to_string(delay) +
               " ms");
    nextAttempt_ = Clock::now() + std::chrono::milliseconds(delay);
}

void EventStreamDatabase::QueueError(const std::string& message) {
    queue_.push_back({DatabaseError{message}, "", kEveryListener});
}

void EventStreamDatabase::QueueValueIfChanged() {
    // The comparison is with what listeners last got, so a value that changed and changed back
    // between pumps, or the same root sent again after a reconnection, notifies nobody.
    if (delivered_ && *delivered_ == goodRoot_) return;
    delivered_ = goodRoot_;
    queue_.push_back({std::nullopt, goodRoot_, kEveryListener});
}
