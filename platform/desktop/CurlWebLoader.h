// The desktop web loader: libcurl transfers pumped from the frame loop, for http, https and
// file:// addresses, with size caps and time limits, and pictures decoded on arrival.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/WebLoader.h"
#include "platform/desktop/CurlMulti.h"
#include "platform/desktop/PictureCodec.h"

struct WebLimits {
    long connectTimeoutSeconds = 10;
    // A transfer slower than this for that long is given up.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 30;
    size_t maxBytes = size_t{8} << 20;
    PictureLimits picture;
};

class CurlWebLoader : public WebLoader {
  public:
    // A `caFile` names the authorities trusted instead of the system's.
    explicit CurlWebLoader(WebLimits limits = {}, std::string caFile = "");
    ~CurlWebLoader() override;

    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    std::shared_ptr<WebRequest> GetTexture(const std::string& url) override;
    std::vector<uint8_t> EncodePng(const Picture& picture) override;

    // Called every frame: moves the transfers on and finishes those that are done.
    void Pump();

  private:
    struct Transfer;
    static size_t WriteBody(char* data, size_t size, size_t count, void* transfer);
    std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind);
    void Finish(Transfer& transfer, CURL* easy, CURLcode result);

    WebLimits limits_;
    std::string caFile_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    CurlMulti multi_;  // after the transfers, so its handles go first
};
