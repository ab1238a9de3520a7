// Watches the sockets of transfers on a thread of its own, so a frame loop that sleeps learns
// when one of them has something for it.
#pragma once

#include <poll.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class SocketWatch {
  public:
    // `ready` runs on the watching thread, once per set, when a socket of the set is ready.
    explicit SocketWatch(std::function<void()> ready);
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

    // False when the watching thread could not be set up.
    bool ok() const { return thread_.joinable(); }
    // Watches these from now on instead of the last set. The same set again is watched anew
    // only once it has been reported ready.
    void Watch(std::vector<pollfd> sockets);

  private:
    void Run();

    std::function<void()> ready_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<pollfd> sockets_;
    unsigned generation_ = 0;
    bool reported_ = false;  // the set in force was reported ready
    bool stopping_ = false;
    int interrupt_[2] = {-1, -1};  // a pipe that ends a poll when the set changes
    std::thread thread_;           // last, so it starts once the rest is set up
};
