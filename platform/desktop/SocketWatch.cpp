// One poll at a time over the set in force and a pipe; a new set interrupts it through the pipe.
#include "platform/desktop/SocketWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

SocketWatch::SocketWatch(std::function<void()> ready) : ready_(std::move(ready)) {
    // Without the pipe a poll could not be ended, so nothing is watched.
    if (::pipe2(interrupt_, O_CLOEXEC | O_NONBLOCK) != 0) {
        interrupt_[0] = interrupt_[1] = -1;
        return;
    }
    thread_ = std::thread([this] { Run(); });
}

SocketWatch::~SocketWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    char c = 0;
    if (interrupt_[1] >= 0 && ::write(interrupt_[1], &c, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
    if (thread_.joinable()) thread_.join();
    for (int fd : interrupt_)
        if (fd >= 0) ::close(fd);
}

void SocketWatch::Watch(std::vector<pollfd> sockets) {
    {
        std::lock_guard lock(mutex_);
        auto same = [](const pollfd& a, const pollfd& b) {
            return a.fd == b.fd && a.events == b.events;
        };
        if (!reported_ &&
            std::equal(sockets.begin(), sockets.end(), sockets_.begin(), sockets_.end(), same))
            return;
        sockets_ = std::move(sockets);
        ++generation_;
        reported_ = false;
    }
    changed_.notify_one();
    char c = 0;
    if (interrupt_[1] >= 0 && ::write(interrupt_[1], &c, 1) < 0) {
        // A full pipe already holds a wake-up.
    }
}

void SocketWatch::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || (!reported_ && !sockets_.empty()); });
        if (stopping_) return;
        unsigned polled = generation_;
        std::vector<pollfd> fds = sockets_;
        fds.push_back({interrupt_[0], POLLIN, 0});
        lock.unlock();
        int n = ::poll(fds.data(), fds.size(), -1);
        if (fds.back().revents != 0) {
            char drain[64];
            while (::read(interrupt_[0], drain, sizeof drain) > 0) {
            }
        }
        bool ready = n > 0 && std::any_of(fds.begin(), fds.end() - 1,
                                          [](const pollfd& p) { return p.revents != 0; });
        lock.lock();
        if (!ready || polled != generation_) continue;  // a new set, or nothing yet: look again
        reported_ = true;
        lock.unlock();
        ready_();
        lock.lock();
    }
}
