// The remote configuration service: fetch with a cache expiration, activation of what was
// fetched, and the text, integer and floating-point views of each active value.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A fetch in flight. It finishes once, successfully or not; continuations run on the thread
// that finishes it, or at once when it has already finished. A client that finishes it off the
// main thread needs a log that takes lines from any thread; the desktop client finishes it on
// the main thread.
class FetchTask {
  public:
    bool IsCompleted() const {
        std::lock_guard lock(mutex_);
        return completed_;
    }
    void ContinueWith(std::function<void(const FetchTask&)> continuation) {
        {
            std::lock_guard lock(mutex_);
            if (!completed_) {
                continuations_.push_back(std::move(continuation));
                return;
            }
        }
        continuation(*this);
    }
    // Client side.
    void Complete() {
        std::vector<std::function<void(const FetchTask&)>> run;
        {
            std::lock_guard lock(mutex_);
            if (completed_) return;
            completed_ = true;
            run.swap(continuations_);
        }
        for (auto& c : run)
            c(*this);
    }

  private:
    mutable std::mutex mutex_;
    bool completed_ = false;
    std::vector<std::function<void(const FetchTask&)>> continuations_;
};

enum class LastFetchStatus { Success, Failure, Pending };

// One value in its three views.
struct ConfigValue {
    std::string StringValue;
    int64_t LongValue = 0;
    double DoubleValue = 0;
};

class RemoteConfigClient {
  public:
    virtual ~RemoteConfigClient() = default;
    // Starts a fetch. Values fetched less than `cacheExpiration` ago may answer it instead of
    // the service.
    virtual std::shared_ptr<FetchTask> FetchAsync(std::chrono::seconds cacheExpiration) = 0;
    virtual LastFetchStatus lastFetchStatus() const = 0;
    // Makes the last fetched values the active configuration; false when there was nothing
    // newer to activate.
    virtual bool ActivateFetched() = 0;
    // The keys of the active configuration, in the client's order.
    virtual std::vector<std::string> Keys() const = 0;
    // An active value; all views empty or 0 for a key that is not active.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};
