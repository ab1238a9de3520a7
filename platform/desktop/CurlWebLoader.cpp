// Every answer is capped in the write callback, so a server can neither fill memory nor keep
// a transfer alive for ever; redirects may lead only to http and https. A catalogue can ask
// for any number of pictures, so picture loads queue behind a few slots, and a slot is held
// until the picture is decoded: memory stays a few bodies and pictures deep.
#include "platform/desktop/CurlWebLoader.h"

#include <sys/stat.h>
#include <limits>

#include <algorithm>
#include <string>
#include <utility>

struct CurlWebLoader::Transfer {
    enum class Stage { Queued, Loading, Decoding, Done };

    std::weak_ptr<WebRequest> request;
    WebRequest::Kind kind;
    std::string url;
    Stage stage = Stage::Queued;
    CURL* easy = nullptr;
    size_t maxBytes = 0;
    std::vector<uint8_t> body;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {};
};

size_t CurlWebLoader::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (transfer->body.size() + n > transfer->maxBytes) {
        transfer->overCap = true;
        return 0;  // ends the transfer
    }
    transfer->body.insert(transfer->body.end(), data, data + n);
    return n;
}

CurlWebLoader::CurlWebLoader(PictureCodec& codec, WebLimits limits, std::string caFile,
                             const std::function<void()>& wake)
    : codec_(codec),
      limits_(limits),
      caFile_(std::move(caFile)),
      woken_(static_cast<bool>(wake)),
      multi_(wake),
      worker_(wake) {}

CurlWebLoader::~CurlWebLoader() = default;

std::shared_ptr<WebRequest> CurlWebLoader::Get(const std::string& url) {
    return Start(url, WebRequest::Kind::Bytes);
}

std::shared_ptr<WebRequest> CurlWebLoader::GetTexture(const std::string& url) {
    return Start(url, WebRequest::Kind::Picture);
}

std::shared_ptr<WebRequest> CurlWebLoader::GetTextureAsPng(const std::string& url) {
    return Start(url, WebRequest::Kind::Png);
}

std::shared_ptr<WebRequest> CurlWebLoader::Start(const std::string& url, WebRequest::Kind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->kind = kind;
    transfer->url = url;
    transfer->maxBytes = limits_.maxBytes;
    Transfer& t = *transfer;
    transfers_.push_back(std::move(transfer));
    // Plain loads (one per configuration fetch) never wait behind a catalogue's pictures.
    if (kind == WebRequest::Kind::Bytes)
        Begin(t);
    else
        StartQueued();
    return request;
}

// A local file is read only when it is a regular file, not followed through a link: a FIFO
// planted in the picture cache would hold its transfer for ever, a device would never end.
static std::string LocalFileProblem(const std::string& url) {
    if (url.rfind("file://", 0) != 0) return "";
    CURLU* parsed = curl_url();
    char* path = nullptr;
    const bool read = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                      curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK;
    std::string file = read ? path : "";
    curl_free(path);
    curl_url_cleanup(parsed);
    if (!read) return "not a file address: " + url;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "no such file: " + file;
    if (!S_ISREG(st.st_mode)) return "not a regular file: " + file;
    return "";
}

void CurlWebLoader::Begin(Transfer& t) {
    auto request = t.request.lock();
    t.stage = Transfer::Stage::Done;
    if (!request) return;
    if (std::string problem = LocalFileProblem(t.url); !problem.empty()) {
        request->Fail(problem);
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Fail("the loader cannot start a transfer");
        return;
    }
    bool set =
        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond) ==
            CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits_.maxBytes)) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        (caFile_.empty() || curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str()) == CURLE_OK) &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "PuzzleDuo") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error) == CURLE_OK;
    if (!set) {
        curl_easy_cleanup(easy);
        request->Fail("the loader cannot set up a transfer");
        return;
    }
    Transfer* transfer = &t;
    if (!multi_.Add(easy,
                    [this, transfer](CURL* e, CURLcode result) { Finish(*transfer, e, result); })) {
        request->Fail("the loader cannot start a transfer");
        return;
    }
    t.easy = easy;
    t.stage = Transfer::Stage::Loading;
}

void CurlWebLoader::StartQueued() {
    using Stage = Transfer::Stage;
    size_t busy = std::count_if(transfers_.begin(), transfers_.end(), [](auto& t) {
        return t->kind != WebRequest::Kind::Bytes &&
               (t->stage == Stage::Loading || t->stage == Stage::Decoding);
    });
    for (auto& t : transfers_) {
        if (busy >= limits_.maxPictureLoads) return;
        if (t->stage != Stage::Queued) continue;
        Begin(*t);
        if (t->stage == Stage::Loading) ++busy;
    }
}

double CurlWebLoader::SecondsUntilDue() const {
    // With a wake, a queued load starts when a slot frees, which comes with a wake too.
    if (woken_) return multi_.SecondsUntilDue();
    return transfers_.empty() ? std::numeric_limits<double>::infinity() : 0;
}

void CurlWebLoader::Pump() {
    using Stage = Transfer::Stage;
    worker_.Pump();
    // A request that nobody waits for any more (its sequence stopped) is dropped; one being
    // decoded ends when the worker hands it back.
    for (auto& t : transfers_) {
        if (!t->request.expired()) continue;
        if (t->stage == Stage::Loading) multi_.Remove(t->easy);
        if (t->stage == Stage::Loading || t->stage == Stage::Queued) t->stage = Stage::Done;
    }
    multi_.Pump();
    std::erase_if(transfers_, [](auto& t) { return t->stage == Stage::Done; });
    StartQueued();
}

void CurlWebLoader::Finish(Transfer& transfer, CURL* easy, CURLcode result) {
    transfer.stage = Transfer::Stage::Done;
    transfer.easy = nullptr;
    auto request = transfer.request.lock();
    if (!request) return;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        request->Fail("answer larger than " + std::to_string(limits_.maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
        request->Fail(transfer.error[0] ? transfer.error : curl_easy_strerror(result));
    } else if (status >= 400) {
        request->Fail("HTTP " + std::to_string(status));
    } else if (transfer.kind == WebRequest::Kind::Bytes) {
        request->Succeed(std::move(transfer.body));
    } else {
        Decode(transfer);
    }
}

void CurlWebLoader::Decode(Transfer& transfer) {
    transfer.stage = Transfer::Stage::Decoding;
    Transfer* t = &transfer;
    worker_.Post([this, t, request = transfer.request, body = std::move(transfer.body),
                  asPng = transfer.kind == WebRequest::Kind::Png, limits = limits_.picture,
                  &codec = codec_]() mutable -> WorkerThread::Completion {
        // Only the job's own values and the codec are touched here; `this` and `t` wait for the
        // completion.
        std::string error;
        std::shared_ptr<Picture> picture;
        std::vector<uint8_t> png;
        if (!request.expired()) picture = codec.Decode(body, limits, error);
        if (picture && asPng) {
            png = codec.EncodePng(*picture);
            picture = nullptr;
            if (png.empty()) error = "the picture cannot be encoded as PNG";
        }
        if (asPng) body = std::move(png);
        return [this, t, error = std::move(error), picture = std::move(picture),
                body = std::move(body)]() mutable {
            t->stage = Transfer::Stage::Done;
            auto waiting = t->request.lock();
            if (!waiting) return;
            if (error.empty())
                waiting->Succeed(std::move(body), std::move(picture));
            else
                waiting->Fail(error);
        };
    });
}
