// A plain queue under one mutex: jobs are few and long, so nothing finer is worth it.
#include "platform/desktop/WorkerThread.h"

#include <utility>

WorkerThread::WorkerThread(std::function<void()> wake)
    : woken_(std::move(wake)), thread_([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WorkerThread::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::Pump() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(finished_);
    }
    for (auto& completion : done)
        completion();
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Completion completion = job();
        job = nullptr;  // what the job holds goes here, off the main thread
        lock.lock();
        if (!completion) continue;
        finished_.push_back(std::move(completion));
        if (woken_) {
            lock.unlock();
            woken_();
            lock.lock();
        }
    }
}
