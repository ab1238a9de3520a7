// Never blocks: curl_multi_perform only does what the sockets allow at this moment, and name
// lookups run on curl's own resolver threads.
#include "platform/desktop/CurlMulti.h"

#include <limits>
#include <utility>
#include <vector>

CurlMulti::CurlMulti(std::function<void()> wake) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    if (wake) watch_ = std::make_unique<SocketWatch>(std::move(wake));
    if (watch_ && !watch_->ok()) watch_.reset();
}

CurlMulti::~CurlMulti() {
    watch_.reset();  // before the sockets it watches close
    for (auto& [easy, done] : done_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

bool CurlMulti::Add(CURL* easy, Done done) {
    if (!multi_ || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return false;
    }
    done_[easy] = std::move(done);
    watching_ = false;  // its sockets come with the next pump
    return true;
}

void CurlMulti::Remove(CURL* easy) {
    if (done_.erase(easy) == 0) return;
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    if (watch_ && done_.empty()) watch_->Watch({});
}

double CurlMulti::SecondsUntilDue() const {
    if (done_.empty()) return std::numeric_limits<double>::infinity();
    if (!watching_) return 0;
    long ms = -1;
    curl_multi_timeout(multi_, &ms);
    return ms < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(ms) / 1000;
}

std::vector<pollfd> CurlMulti::Sockets() const {
    fd_set read, write, error;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&error);
    int last = -1;
    std::vector<pollfd> sockets;
    if (curl_multi_fdset(multi_, &read, &write, &error, &last) != CURLM_OK) return sockets;
    for (int fd = 0; fd <= last; ++fd) {
        short events = (FD_ISSET(fd, &read) ? POLLIN : 0) | (FD_ISSET(fd, &write) ? POLLOUT : 0) |
                       (FD_ISSET(fd, &error) ? POLLPRI : 0);
        if (events) sockets.push_back({fd, events, 0});
    }
    return sockets;
}

void CurlMulti::Pump() {
    if (done_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
        if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
    // `done` may add or remove transfers, so it runs once curl's message list is read.
    for (auto [easy, result] : finished) {
        auto it = done_.find(easy);
        if (it == done_.end()) continue;
        Done done = std::move(it->second);
        done_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        done(easy, result);
        curl_easy_cleanup(easy);
    }
    if (!watch_) return;
    // No socket to watch means curl is busy with something it cannot show (it then wants to be
    // asked again soon), so the loop keeps running frames.
    std::vector<pollfd> sockets = done_.empty() ? std::vector<pollfd>{} : Sockets();
    watching_ = !sockets.empty();
    watch_->Watch(std::move(sockets));
}
