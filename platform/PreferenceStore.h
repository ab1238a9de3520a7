// The persistent key-value store of ints and strings, kept as prefs.json in the data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

class Log;

class PreferenceStore {
  public:
    // Far above any real store (boards, scores and a promotion catalogue of at most a few
    // megabytes); a larger file is not the app's.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;

    // Reads the file if there is one. A file that is unreadable, too large, too deeply nested
    // or not a regular file (a link, FIFO or device) is kept aside as `.corrupt`.
    PreferenceStore(std::filesystem::path file, Log& log);

    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void Remove(const std::string& key);

    // Replaces the file atomically. On failure the old file stays as it was and the
    // values stay in memory for the next flush.
    bool Flush();
    // Called after every flush that wrote the file; a browser copies the folder to lasting
    // storage there.
    void SetFlushHook(std::function<void()> hook) { flushHook_ = std::move(hook); }

    // Every stored key with its value, for dumps.
    const nlohmann::json& Entries() const { return entries_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    void Load();
    void KeepAside(const std::string& problem);

    std::filesystem::path file_;
    Log& log_;
    nlohmann::json entries_ = nlohmann::json::object();
    bool dirty_ = false;
    std::function<void()> flushHook_;
};
