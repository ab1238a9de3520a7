// A flush writes a temporary file, syncs it, renames it over the old one and syncs the folder,
// so a kill at any moment leaves either the old or the new content.
#include "platform/PreferenceStore.h"

#include <climits>

#include "platform/Files.h"
#include "platform/JsonText.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

// entries_ is already an empty object when Load runs, so a load that gives up leaves a usable
// store.
PreferenceStore::PreferenceStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
    Load();
}

// entries_ is replaced only after every check has passed. A missing file is the normal first start
// and is not logged.
void PreferenceStore::Load() {
    std::string text, error;
    switch (ReadRegularFile(file_, kMaxFileBytes, text, error)) {
        case FileRead::Missing:
            return;
        case FileRead::Read:
            break;
        case FileRead::NotRegular:
        case FileRead::TooLarge:
        case FileRead::Failed:
            KeepAside(error);
            return;
    }
    auto parsed = ParseJson(text, error);
    if (!parsed) {
        KeepAside(file_.string() + " is not JSON: " + error);
        return;
    }
    // Valid JSON can still be an array or a number, on which the setters' access by key would
    // throw.
    if (!parsed->is_object()) {
        KeepAside(file_.string() + " is not a JSON object");
        return;
    }
    entries_ = std::move(*parsed);
}

void PreferenceStore::KeepAside(const std::string& problem) {
    fs::path aside = file_.string() + ".corrupt";
    // Takes the first free name, .corrupt, then .corrupt.1, then .corrupt.2, because a rename
    // would replace an earlier copy.
    for (int n = 1; fs::exists(aside); ++n)
        aside = file_.string() + ".corrupt." + std::to_string(n);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    log_.Write("Preferences: " + problem + "; kept as " + aside.string() +
               ", starting on defaults");
}

// A value of another type or outside int gives the default and is never cut to fit: 3000000000
// reads as the default.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->is_number_integer()) return defaultValue;
    // The parser stores non-negative integers as unsigned, SetInt stores signed ones, so both
    // forms occur.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v > static_cast<uint64_t>(INT_MAX) ? defaultValue : static_cast<int>(v);
    }
    auto v = it->get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return defaultValue;
    return static_cast<int>(v);
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

// Changes memory only; the value reaches the disk with the next Flush.
void PreferenceStore::SetInt(const std::string& key, int value) {
    entries_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    entries_[key] = value;
    dirty_ = true;
}

void PreferenceStore::Remove(const std::string& key) {
    // Removing an absent key leaves the store unchanged, so it causes no write.
    if (entries_.erase(key) != 0) dirty_ = true;
}

bool PreferenceStore::Flush() {
    // Nothing to write counts as success, and the hook is not called.
    if (!dirty_) return true;
    // Invalid UTF-8 in a stored string is replaced rather than making the whole flush fail.
    std::string text =
        entries_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    // On failure dirty_ stays set, so the next Flush tries again.
    if (!WriteFileAtomically(file_, text, error)) {
        log_.Write("Preferences not saved: " + error);
        return false;
    }
    // Cleared before the hook runs, so a Flush from inside the hook returns at once and a value
    // set there stays marked for writing.
    dirty_ = false;
    if (flushHook_) flushHook_();
    return true;
}
