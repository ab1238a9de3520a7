// The answer replaces the fetched values only when it is a whole, valid JSON object, so a
// broken answer leaves the last good values in place.
#include "platform/desktop/HttpRemoteConfig.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"
#include "platform/WebLoader.h"

namespace {

// Answers are capped at a few megabytes; a cache far larger is not ours.
constexpr size_t kMaxCacheBytes = size_t{64} << 20;

// Null, arrays and objects fail here. Pump applies this key by key, while the two load methods
// apply it to the whole file.
bool IsScalar(const nlohmann::json& v) {
    return v.is_string() || v.is_number() || v.is_boolean();
}

// The whole text as a decimal number, as from_chars reads one: no blank or '+' before it, no
// hexadecimal, nothing after it, nothing out of range. strtod, since not every standard library
// has from_chars for doubles; the app keeps the "C" locale, so the decimal point is '.'.
bool ParseDouble(const std::string& text, double& out) {
    // strtod alone would accept " 5", "+5" and "0x10", so these are turned away before it runs.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    // strtod sets errno on a range error but does not clear it on success; an ERANGE left by an
    // earlier call would make a good number fail.
    errno = 0;
    char* stop = nullptr;
    double d = std::strtod(text.c_str(), &stop);
    if (errno == ERANGE || stop != text.c_str() + text.size()) return false;
    out = d;
    return true;
}

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. The bounds differ because -2^63
// fits an int64_t while 2^63 is one too many; casting a value outside them is undefined behaviour.
int64_t Truncated(double d) {
    // Only finite values inside the range convert; the rest have no integer view.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return 0;
    return static_cast<int64_t>(d);
}

}  // namespace

// Fills the text, integer and floating views from whichever type the JSON value has. A view that
// cannot be formed is 0, and null, an array or an object leaves the ConfigValue as constructed.
ConfigValue ConfigValueOf(const nlohmann::json& value) {
    ConfigValue v;
    if (value.is_string()) {
        v.StringValue = value.get<std::string>();
        const char* begin = v.StringValue.data();
        const char* end = begin + v.StringValue.size();
        // The number must take up the whole text. For "12abc" from_chars stores 12 and stops at
        // the a, so the partial result has to be reset to 0.
        if (auto r = std::from_chars(begin, end, v.LongValue); r.ec != std::errc() || r.ptr != end)
            v.LongValue = 0;
        if (!ParseDouble(v.StringValue, v.DoubleValue)) v.DoubleValue = 0;
        // Text that is a number but not a plain integer gets its integer view from the double:
        // "2.5" gives 2 and "1e3" gives 1000.
        if (v.LongValue == 0 && v.DoubleValue != 0) v.LongValue = Truncated(v.DoubleValue);
    } else if (value.is_number_unsigned()) {
        // is_number_integer is also true for unsigned values, so this case has to be tested before
        // the signed one.
        auto u = value.get<uint64_t>();
        v.StringValue = std::to_string(u);
        // A value above INT64_MAX gets 0 as its integer view instead of wrapping to a negative
        // number; the text and the double still carry it.
        v.LongValue = u > uint64_t(INT64_MAX) ? 0 : static_cast<int64_t>(u);
        v.DoubleValue = static_cast<double>(u);
    } else if (value.is_number_integer()) {
        v.LongValue = value.get<int64_t>();
        v.StringValue = std::to_string(v.LongValue);
        v.DoubleValue = static_cast<double>(v.LongValue);
    } else if (value.is_number_float()) {
        v.DoubleValue = value.get<double>();
        // dump writes the short form that reads back as the same double, such as 0.1, where
        // std::to_string would give 0.100000.
        v.StringValue = value.dump();
        v.LongValue = Truncated(v.DoubleValue);
    } else if (value.is_boolean()) {
        bool b = value.get<bool>();
        v.StringValue = b ? "true" : "false";
        v.LongValue = b;
        v.DoubleValue = b;
    }
    return v;
}

HttpRemoteConfig::HttpRemoteConfig(std::string url, std::filesystem::path cacheFile,
                                   std::filesystem::path activeFile, WebLoader& web, Log& log,
                                   Clock now)
    : url_(std::move(url)),
      cacheFile_(std::move(cacheFile)),
      activeFile_(std::move(activeFile)),
      web_(web),
      log_(log),
      now_(std::move(now)) {
    LoadCache();
    LoadActive();
}

std::shared_ptr<FetchTask> HttpRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    auto task = std::make_shared<FetchTask>();
    // The task joins the list before the first exit, because Finish completes just what is in
    // waiting_. On the early exits it is therefore already complete when the caller receives it.
    waiting_.push_back(task);
    if (url_.empty()) {
        log_.Write("Remote configuration: no address set; nothing fetched");
        Finish(LastFetchStatus::Failure);
        return task;
    }
    if (!IsWebAddress(url_)) {
        log_.Write("Remote configuration: the address is not http or https; nothing fetched");
        Finish(LastFetchStatus::Failure);
        return task;
    }
    int64_t now = now_();
    int64_t maxAgeMs = std::chrono::milliseconds(cacheExpiration).count();
    // A negative time means nothing was fetched, and a time later than now means the clock was set
    // back; both go to the network. With an expiration of 3600 seconds maxAgeMs is 3600000, so
    // values ten minutes old (600000) are reused. An expiration of 0 always fetches.
    if (fetchedAtMs_ >= 0 && now >= fetchedAtMs_ && now - fetchedAtMs_ < maxAgeMs) {
        Finish(LastFetchStatus::Success);  // answered from the values fetched earlier
        return task;
    }
    status_ = LastFetchStatus::Pending;
    // A call made while a download is in flight shares it, and Pump completes both tasks from the
    // one answer.
    if (!download_) download_ = web_.Get(url_);
    return task;
}

// Infinity tells a sleeping loop that nothing here needs a wake-up, whether no fetch is running or
// its answer is still on the way.
double HttpRemoteConfig::SecondsUntilDue() const {
    return download_ && download_->isDone() ? 0 : std::numeric_limits<double>::infinity();
}

void HttpRemoteConfig::Pump() {
    if (!download_ || !download_->isDone()) return;
    // download_ is emptied before the answer is judged, so after a failure as well as a success
    // the next FetchAsync can start a new download.
    auto answer = std::exchange(download_, nullptr);
    std::string error = answer->error();
    std::optional<nlohmann::json> parsed;
    const auto& bytes = answer->data();
    // Parsing runs on the main thread, so a longer answer is refused unread.
    if (error.empty() && bytes.size() > kMaxAnswerBytes)
        error = "answer larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
    if (error.empty()) {
        parsed = ParseJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        if (parsed && !parsed->is_object()) error = "the answer is not a JSON object";
    }
    if (!error.empty()) {
        log_.Write("Remote configuration fetch failed: " + error);
        Finish(LastFetchStatus::Failure);
        return;
    }
    // The accepted keys are gathered apart from fetched_. One unsuitable value costs its own key
    // and a log line, not the whole answer.
    nlohmann::json values = nlohmann::json::object();
    for (auto& [key, value] : parsed->items()) {
        if (IsScalar(value))
            values[key] = value;
        else
            log_.Write("Remote configuration: key " + key +
                       " is not a string, number or "
                       "boolean; left out");
    }
    // The new values are not visible to Keys or GetValue yet; those read active_, which changes
    // when ActivateFetched is called.
    fetched_ = std::move(values);
    // The age counts from the arrival of a good answer. A failed fetch returns earlier and leaves
    // the old time, so it does not prolong the life of the cached values.
    fetchedAtMs_ = now_();
    fetchedIsNew_ = true;
    SaveCache();
    Finish(LastFetchStatus::Success);
}

// The status is set first, so code that reacts to a completed task reads the final one. The list
// is moved out before the loop, so a fetch started during it adds to a fresh list and not to the
// one being walked.
void HttpRemoteConfig::Finish(LastFetchStatus status) {
    status_ = status;
    for (auto& task : std::exchange(waiting_, {}))
        task->Complete();
}

// Returns true once for each set of fetched values; a second call without a new fetch returns
// false and writes nothing.
bool HttpRemoteConfig::ActivateFetched() {
    if (!fetchedIsNew_) return false;
    active_ = fetched_;
    fetchedIsNew_ = false;
    SaveActive();
    return true;
}

std::vector<std::string> HttpRemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (auto& [key, value] : active_.items())
        keys.push_back(key);
    return keys;
}

// A key that is not in the active values gives a default ConfigValue, not an error.
ConfigValue HttpRemoteConfig::GetValue(const std::string& key) const {
    auto it = active_.find(key);
    return it == active_.end() ? ConfigValue{} : ConfigValueOf(*it);
}

void HttpRemoteConfig::LoadCache() {
    std::string text, error;
    FileRead read = ReadRegularFile(cacheFile_, kMaxCacheBytes, text, error);
    if (read == FileRead::Missing) return;
    if (read != FileRead::Read) {
        log_.Write("Remote configuration cache not read: " + error + "; ignored");
        return;
    }
    auto cache = ParseJson(text, error);
    bool good = cache && cache->is_object() && cache->contains("time") &&
                (*cache)["time"].is_number_integer() && cache->contains("values") &&
                (*cache)["values"].is_object();
    // A single unsuitable value rejects the whole file, since SaveCache writes nothing but values
    // that passed the same test.
    if (good)
        for (auto& [key, value] : (*cache)["values"].items())
            good = good && IsScalar(value);
    if (!good) {
        log_.Write("Remote configuration cache " + cacheFile_.string() + " is unreadable; ignored");
        return;
    }
    fetched_ = (*cache)["values"];
    fetchedAtMs_ = (*cache)["time"].get<int64_t>();
    // The cache does not record whether its values were activated, so they count as new and the
    // first ActivateFetched after a start applies them.
    fetchedIsNew_ = true;
}

// Writes the two members LoadCache requires, "time" and "values". A failed write is logged, and
// the values in memory stay in use for this run.
void HttpRemoteConfig::SaveCache() {
    nlohmann::json cache = {{"time", fetchedAtMs_}, {"values", fetched_}};
    std::string error;
    if (!WriteFileAtomically(cacheFile_, cache.dump(1, '\t') + "\n", error))
        log_.Write("Remote configuration cache not saved: " + error);
}

// What an earlier launch activated stays active until a fetch brings something newer, so a
// fetch that fails reads it.
void HttpRemoteConfig::LoadActive() {
    std::string text, error;
    FileRead read = ReadRegularFile(activeFile_, kMaxCacheBytes, text, error);
    if (read == FileRead::Missing) return;
    if (read != FileRead::Read) {
        log_.Write("Remote configuration not read: " + error + "; ignored");
        return;
    }
    auto values = ParseJson(text, error);
    // This file is the bare object of keys, without the time and "values" wrapper of the cache.
    bool good = values && values->is_object();
    if (good)
        for (auto& [key, value] : values->items())
            good = good && IsScalar(value);
    if (!good) {
        log_.Write("Remote configuration " + activeFile_.string() + " is unreadable; ignored");
        return;
    }
    // Reached only when every value passed, so a damaged file leaves active_ as the empty object
    // it starts with.
    active_ = std::move(*values);
}

// If the write fails, the new values still apply in this run, but the next start loads whatever
// the file held before.
void HttpRemoteConfig::SaveActive() {
    std::string error;
    if (!WriteFileAtomically(activeFile_, active_.dump(1, '\t') + "\n", error))
        log_.Write("Active remote configuration not saved: " + error);
}
