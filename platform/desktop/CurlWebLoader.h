// The desktop web loader: libcurl transfers pumped from the frame loop, for http, https and
// file:// addresses, with size caps and time limits. Pictures are decoded (and re-encoded) on
// a worker thread, and only a few picture loads run at once; the rest wait in a queue.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PictureCodec.h"
#include "platform/WebLoader.h"
#include "platform/desktop/CurlMulti.h"
#include "platform/desktop/WorkerThread.h"

struct WebLimits {
    long connectTimeoutSeconds = 10;
    // A transfer slower than this for that long is given up.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 30;
    size_t maxBytes = size_t{8} << 20;
    // Picture loads downloading or decoding at once; each can hold a body and a picture.
    size_t maxPictureLoads = 4;
    PictureLimits picture;
};

class CurlWebLoader : public WebLoader {
  public:
    // `codec` decodes and encodes pictures on the loader's worker; it outlives the loader. A
    // `caFile` names the authorities trusted instead of the system's.
    // With `wake`, a loop that sleeps is woken (from another thread) when a transfer or a
    // picture has something for the next pump.
    explicit CurlWebLoader(PictureCodec& codec, WebLimits limits = {}, std::string caFile = "",
                           const std::function<void()>& wake = {});
    ~CurlWebLoader() override;

    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    std::shared_ptr<WebRequest> GetTexture(const std::string& url) override;
    std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) override;

    // Called every frame: moves the transfers on, starts queued ones and finishes those that
    // are done.
    void Pump();
    // Without a wake, 0 while a transfer runs or waits or a picture is being decoded; with one,
    // curl's next time-out.
    double SecondsUntilDue() const;

  private:
    struct Transfer;
    static size_t WriteBody(char* data, size_t size, size_t count, void* transfer);
    std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind);
    void Begin(Transfer& transfer);
    void StartQueued();
    void Finish(Transfer& transfer, CURL* easy, CURLcode result);
    void Decode(Transfer& transfer);

    PictureCodec& codec_;
    WebLimits limits_;
    std::string caFile_;
    bool woken_;  // something wakes the loop when there is work for a pump
    std::vector<std::unique_ptr<Transfer>> transfers_;
    CurlMulti multi_;      // after the transfers, so its handles go first
    WorkerThread worker_;  // last, so no job outlives what its completion touches
};
