// A flush writes a temporary file, syncs it, renames it over the old one and syncs the folder,
// so a kill at any moment leaves either the old or the new content.
#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace fs = std::filesystem;

PreferenceStore::PreferenceStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
    Load();
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        KeepAside("cannot be opened");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        KeepAside("is not a JSON object");
        return;
    }
    entries_ = std::move(parsed);
}

void PreferenceStore::KeepAside(const std::string& why) {
    fs::path aside = file_.string() + ".corrupt";
    for (int n = 1; fs::exists(aside); ++n)
        aside = file_.string() + ".corrupt." + std::to_string(n);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    log_.Write("Preferences " + file_.string() + " " + why + "; kept as " + aside.string() +
               ", starting on defaults");
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->is_number_integer()) return defaultValue;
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

void PreferenceStore::SetInt(const std::string& key, int value) {
    entries_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    entries_[key] = value;
    dirty_ = true;
}

void PreferenceStore::Remove(const std::string& key) {
    if (entries_.erase(key) != 0) dirty_ = true;
}

namespace {

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool PreferenceStore::Flush() {
    if (!dirty_) return true;
    // Invalid UTF-8 in a stored string is replaced rather than making the whole flush fail.
    std::string text =
        entries_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    fs::path tmp = file_.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    auto fail = [&](const char* step) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        log_.Write(std::string("Preferences not saved (") + step + " " + tmp.string() +
                   "): " + std::strerror(err));
        return false;
    };
    if (fd < 0) return fail("open");
    if (!WriteAll(fd, text)) return fail("write");
    if (::fsync(fd) != 0) return fail("sync");
    if (::close(fd) != 0) {
        fd = -1;
        return fail("close");
    }
    fd = -1;
    if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
    fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    dirty_ = false;
    return true;
}
