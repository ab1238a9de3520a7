// Answers arrive in the browser's event loop, between frames; they are kept until the next pump
// so that requests finish at the frame's fixed point, as on the desktop. Pictures are decoded
// on the main thread: the browser build has no worker threads, and catalogue pictures are small.
#include "platform/web/FetchWebLoader.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/Log.h"

namespace {

constexpr size_t kMaxAnswerBytes = size_t{16} << 20;

}  // namespace

FetchWebLoader::~FetchWebLoader() {
    for (auto& load : loads_)
        if (!load->finished) emscripten_fetch_close(load->fetch);
}

std::shared_ptr<WebRequest> FetchWebLoader::Get(const std::string& url) {
    return Start(url, WebRequest::Kind::Bytes);
}

std::shared_ptr<WebRequest> FetchWebLoader::GetTexture(const std::string& url) {
    return Start(url, WebRequest::Kind::Picture);
}

std::shared_ptr<WebRequest> FetchWebLoader::GetTextureAsPng(const std::string& url) {
    return Start(url, WebRequest::Kind::Png);
}

std::shared_ptr<WebRequest> FetchWebLoader::Start(const std::string& url, WebRequest::Kind kind) {
    auto request = std::make_shared<WebRequest>(url, kind);
    // The page's own files are not the app's to read; only web addresses go out.
    if (!IsWebAddress(url)) {
        request->Fail("only http and https addresses load in the browser");
        log_.Write("Load of " + AddressForLog(url) + " failed: " + request->error());
        return request;
    }
    auto load = std::make_unique<Load>();
    load->request = request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = load.get();
    attr.onsuccess = OnDone;
    attr.onerror = OnDone;
    load->fetch = emscripten_fetch(&attr, url.c_str());
    loads_.push_back(std::move(load));
    return request;
}

void FetchWebLoader::OnDone(emscripten_fetch_t* fetch) {
    auto* load = static_cast<Load*>(fetch->userData);
    load->finished = true;
    load->status = fetch->status;
    load->succeeded = fetch->status >= 200 && fetch->status < 300;
    if (load->succeeded && fetch->numBytes <= kMaxAnswerBytes)
        load->bytes.assign(fetch->data, fetch->data + fetch->numBytes);
    else if (load->succeeded)
        load->succeeded = false, load->status = 0;
    emscripten_fetch_close(fetch);
    load->fetch = nullptr;
}

void FetchWebLoader::Pump() {
    for (size_t i = 0; i < loads_.size();) {
        Load& load = *loads_[i];
        std::shared_ptr<WebRequest> request = load.request.lock();
        if (!load.finished && request) {
            ++i;
            continue;
        }
        if (request) Finish(load, *request);
        if (!load.finished) emscripten_fetch_close(load.fetch);
        loads_.erase(loads_.begin() + static_cast<ptrdiff_t>(i));
    }
}

void FetchWebLoader::Finish(Load& load, WebRequest& request) {
    if (!load.succeeded) {
        // Status 0: the browser refused the answer (cross-origin) or reached nothing.
        request.Fail(load.status == 0 ? "refused or unreachable"
                                      : "HTTP status " + std::to_string(load.status));
        log_.Write("Load of " + AddressForLog(request.url()) + " failed: " + request.error());
        return;
    }
    if (request.kind() == WebRequest::Kind::Bytes) {
        request.Succeed(std::move(load.bytes));
        return;
    }
    std::string error;
    std::shared_ptr<Picture> picture = pictures_.Decode(load.bytes, PictureLimits{}, error);
    if (!picture) {
        request.Fail(error);
        log_.Write("Load of " + AddressForLog(request.url()) + " failed: " + error);
        return;
    }
    if (request.kind() == WebRequest::Kind::Png) {
        std::vector<uint8_t> png = pictures_.EncodePng(*picture);
        if (png.empty()) {
            request.Fail("the picture cannot be encoded");
            return;
        }
        request.Succeed(std::move(png), std::move(picture));
        return;
    }
    request.Succeed(std::move(load.bytes), std::move(picture));
}
