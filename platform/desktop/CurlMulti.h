// One libcurl multi handle, driven from the frame loop: each pump moves every transfer as far
// as it goes without waiting.
#pragma once

#include <functional>
#include <map>

#include <curl/curl.h>

class CurlMulti {
  public:
    // Called once when a transfer has ended, with curl's result; the handle is cleaned up
    // right after.
    using Done = std::function<void(CURL* easy, CURLcode result)>;

    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // Takes the handle; false (and the handle cleaned up) when curl refuses it.
    bool Add(CURL* easy, Done done);
    // Ends a transfer before it is done; `done` is not called.
    void Remove(CURL* easy);
    void Pump();
    bool empty() const { return done_.empty(); }

  private:
    CURLM* multi_;
    std::map<CURL*, Done> done_;
};
