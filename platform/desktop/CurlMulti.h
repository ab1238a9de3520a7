// One libcurl multi handle, driven from the frame loop: each pump moves every transfer as far
// as it goes without waiting.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <curl/curl.h>

#include "platform/desktop/SocketWatch.h"

class CurlMulti {
  public:
    // Called once when a transfer has ended, with curl's result; the handle is cleaned up
    // right after.
    using Done = std::function<void(CURL* easy, CURLcode result)>;

    // With `wake`, the transfers' sockets are watched between pumps and `wake` is called, on
    // another thread, when one of them is ready.
    explicit CurlMulti(std::function<void()> wake = {});
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // Takes the handle; false (and the handle cleaned up) when curl refuses it.
    bool Add(CURL* easy, Done done);
    // Ends a transfer before it is done; `done` is not called.
    void Remove(CURL* easy);
    void Pump();
    bool empty() const { return done_.empty(); }
    // Until curl's next time-out while its sockets are watched; 0 while a transfer runs that
    // nothing would wake the loop for.
    double SecondsUntilDue() const;

  private:
    std::vector<pollfd> Sockets() const;

    CURLM* multi_;
    std::map<CURL*, Done> done_;
    bool watching_ = false;  // the sockets of every transfer are watched
    std::unique_ptr<SocketWatch> watch_;
};
