// Loading over the browser's fetch. The browser enforces its own rules (cross-origin answers
// without permission are refused); a refused or unreachable load is a failed one, logged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/PictureCodec.h"
#include "platform/WebLoader.h"

class Log;
struct emscripten_fetch_t;

class FetchWebLoader : public WebLoader {
  public:
    // `pictures` decodes picture answers; it outlives the loader.
    FetchWebLoader(PictureCodec& pictures, Log& log) : pictures_(pictures), log_(log) {}
    ~FetchWebLoader() override;
    FetchWebLoader(const FetchWebLoader&) = delete;
    FetchWebLoader& operator=(const FetchWebLoader&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    std::shared_ptr<WebRequest> GetTexture(const std::string& url) override;
    std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) override;
    // Called every frame: hands finished answers to their requests.
    void Pump();

  private:
    struct Load {
        std::weak_ptr<WebRequest> request;
        emscripten_fetch_t* fetch = nullptr;
        bool finished = false;
        bool succeeded = false;
        unsigned short status = 0;
        std::vector<uint8_t> bytes;
    };

    std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind);
    void Finish(Load& load, WebRequest& request);
    static void OnDone(emscripten_fetch_t* fetch);

    PictureCodec& pictures_;
    Log& log_;
    std::vector<std::unique_ptr<Load>> loads_;
};
