// Every answer is capped in the write callback, so a server can neither fill memory nor keep
// a transfer alive for ever; redirects may lead only to http and https.
#include "platform/desktop/CurlWebLoader.h"

#include <algorithm>
#include <utility>

struct CurlWebLoader::Transfer {
    std::weak_ptr<WebRequest> request;
    WebRequest::Kind kind;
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

CurlWebLoader::CurlWebLoader(WebLimits limits, std::string caFile)
    : limits_(limits), caFile_(std::move(caFile)) {}

CurlWebLoader::~CurlWebLoader() = default;

std::shared_ptr<WebRequest> CurlWebLoader::Get(const std::string& url) {
    return Start(url, WebRequest::Kind::Bytes);
}

std::shared_ptr<WebRequest> CurlWebLoader::GetTexture(const std::string& url) {
    return Start(url, WebRequest::Kind::Picture);
}

std::vector<uint8_t> CurlWebLoader::EncodePng(const Picture& picture) {
    return EncodePicturePng(picture);
}

std::shared_ptr<WebRequest> CurlWebLoader::Start(const std::string& url, WebRequest::Kind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Fail("the loader cannot start a transfer");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->kind = kind;
    transfer->easy = easy;
    transfer->maxBytes = limits_.maxBytes;
    Transfer* t = transfer.get();
    bool set =
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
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
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error) == CURLE_OK;
    if (!set) {
        curl_easy_cleanup(easy);
        request->Fail("the loader cannot set up a transfer");
        return request;
    }
    if (!multi_.Add(easy, [this, t](CURL* e, CURLcode result) { Finish(*t, e, result); })) {
        request->Fail("the loader cannot start a transfer");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

void CurlWebLoader::Pump() {
    // A request that nobody waits for any more (its sequence stopped) is dropped.
    for (auto& t : transfers_)
        if (t->request.expired()) {
            multi_.Remove(t->easy);
            t->easy = nullptr;
        }
    multi_.Pump();
    std::erase_if(transfers_, [](auto& t) { return t->easy == nullptr; });
}

void CurlWebLoader::Finish(Transfer& transfer, CURL* easy, CURLcode result) {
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
    } else if (transfer.kind == WebRequest::Kind::Picture) {
        std::string error;
        auto picture = DecodePicture(transfer.body, limits_.picture, error);
        if (picture)
            request->Succeed(std::move(transfer.body), std::move(picture));
        else
            request->Fail(error);
    } else {
        request->Succeed(std::move(transfer.body));
    }
}
