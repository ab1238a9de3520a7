// The persistent key-value store of ints and strings, kept as prefs.json in the data folder.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class Log;

class PreferenceStore {
  public:
    // Reads the file if there is one. An unreadable file is kept aside as `.corrupt`.
    PreferenceStore(std::filesystem::path file, Log& log);

    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void Remove(const std::string& key);

    // Replaces the file atomically. On failure the old file stays as it was and the
    // values stay in memory for the next flush.
    bool Flush();

    // Every stored key with its value, for dumps.
    const nlohmann::json& Entries() const { return entries_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    void Load();
    void KeepAside(const std::string& why);

    std::filesystem::path file_;
    Log& log_;
    nlohmann::json entries_ = nlohmann::json::object();
    bool dirty_ = false;
};
