// Never blocks: curl_multi_perform only does what the sockets allow at this moment, and name
// lookups run on curl's own resolver threads.
#include "platform/desktop/CurlMulti.h"

#include <utility>
#include <vector>

CurlMulti::CurlMulti() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlMulti::~CurlMulti() {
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
    return true;
}

void CurlMulti::Remove(CURL* easy) {
    if (done_.erase(easy) == 0) return;
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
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
}
