// Loading of an address (http, https or a local file) with picture decoding and PNG encoding.
// Requests finish on the main thread, at the loader's pump; decoding and encoding happen
// elsewhere, so a large picture never holds up a frame.
#pragma once

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Picture.h"
#include "platform/Sequence.h"

// One load in flight or finished. The loader fills it in once; the caller only reads it.
class WebRequest {
  public:
    // Png: the answer decoded as a picture and re-encoded as a PNG file in data().
    enum class Kind { Bytes, Picture, Png };

    WebRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}

    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    bool isDone() const { return done_; }
    // Empty when the load succeeded (and, for a picture request, the answer decoded).
    const std::string& error() const { return error_; }
    // The answer's bytes as they were served.
    const std::vector<uint8_t>& data() const { return data_; }
    // The decoded picture of a Picture request that succeeded.
    const std::shared_ptr<const Picture>& texture() const { return texture_; }

    // Loader side.
    void Succeed(std::vector<uint8_t> data, std::shared_ptr<const Picture> texture = nullptr) {
        data_ = std::move(data);
        texture_ = std::move(texture);
        done_ = true;
    }
    void Fail(std::string error) {
        error_ = error.empty() ? "failed" : std::move(error);
        done_ = true;
    }

  private:
    std::string url_;
    Kind kind_;
    bool done_ = false;
    std::string error_;
    std::vector<uint8_t> data_;
    std::shared_ptr<const Picture> texture_;
};

class WebLoader {
  public:
    virtual ~WebLoader() = default;
    // Starts a load at once. A request nobody holds any more is dropped by the loader.
    virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
    // The answer must decode as a picture, or the request fails. Picture loads may wait in a
    // queue, so only a few run at once whatever a catalogue asks for.
    virtual std::shared_ptr<WebRequest> GetTexture(const std::string& url) = 0;
    // The same, and the picture comes back as a PNG file's bytes, whatever format was served.
    virtual std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) = 0;
};

// For timed sequences: resumes once the request has finished, successfully or not. The
// caller keeps the request alive while it waits.
inline SequenceAwait WaitForDownload(const WebRequest& request) {
    return WaitUntil([&request] { return request.isDone(); });
}

// The file:// address of a local absolute path, with every byte that an address would read
// as syntax (blank, '?', '#', '%', ...) percent-encoded.
inline std::string FileAddress(const std::filesystem::path& absolutePath) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath.string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// An address fit for the log: without user name, password, query and fragment, which can
// carry credentials.
inline std::string AddressForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    size_t scheme = out.find("://");
    if (scheme == std::string::npos) return out;
    size_t hostStart = scheme + 3;
    size_t hostEnd = out.find('/', hostStart);
    size_t at = out.rfind('@', hostEnd == std::string::npos ? out.size() : hostEnd);
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    return out;
}

// Whether an address is an http or https one. Addresses that come from outside are loaded only
// when they are, so a catalogue cannot make the app read its own files.
inline bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}
