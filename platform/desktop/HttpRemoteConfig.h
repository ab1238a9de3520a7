// The desktop remote configuration: a GET of a JSON object of keys, with the last fetched values
// and their time kept in the data folder so the cache expiration holds across launches, and the
// active configuration kept beside them so it is active again at the next start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/RemoteConfigClient.h"

class Log;
class WebLoader;
class WebRequest;

class HttpRemoteConfig : public RemoteConfigClient {
  public:
    using Clock = std::function<int64_t()>;  // wall clock, ms since the epoch
    // Room for a full promotion catalogue and the rest of the keys.
    static constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

    // An empty `url` means no service: every fetch fails at once without network access.
    HttpRemoteConfig(std::string url, std::filesystem::path cacheFile,
                     std::filesystem::path activeFile, WebLoader& web, Log& log, Clock now);

    std::shared_ptr<FetchTask> FetchAsync(std::chrono::seconds cacheExpiration) override;
    LastFetchStatus lastFetchStatus() const override { return status_; }
    bool ActivateFetched() override;
    std::vector<std::string> Keys() const override;
    ConfigValue GetValue(const std::string& key) const override;

    // Called every frame: finishes the fetch in flight once its answer is in. Fetch tasks
    // therefore finish on the main thread.
    void Pump();
    // 0 while an answer waits to be read; the transfer itself is the web loader's.
    double SecondsUntilDue() const;

  private:
    void Finish(LastFetchStatus status);
    void LoadCache();
    void SaveCache();
    void LoadActive();
    void SaveActive();

    std::string url_;
    std::filesystem::path cacheFile_;
    std::filesystem::path activeFile_;
    WebLoader& web_;
    Log& log_;
    Clock now_;
    LastFetchStatus status_ = LastFetchStatus::Pending;
    nlohmann::json fetched_ = nlohmann::json::object();
    int64_t fetchedAtMs_ = -1;   // -1: nothing fetched yet
    bool fetchedIsNew_ = false;  // not activated yet
    nlohmann::json active_ = nlohmann::json::object();
    std::shared_ptr<WebRequest> download_;
    std::vector<std::shared_ptr<FetchTask>> waiting_;
};

// The three views of a value that is a string, a number or a boolean.
ConfigValue ConfigValueOf(const nlohmann::json& value);
