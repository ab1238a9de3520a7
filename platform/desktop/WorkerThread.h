// One thread for work that would hold up a frame (decoding and encoding pictures). A job runs
// there and returns its completion, which runs on the main thread at the next Pump, as every
// outside event is delivered.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerThread {
  public:
    using Completion = std::function<void()>;
    // Runs on the worker; must not touch anything the main thread uses.
    using Job = std::function<Completion()>;

    // `wake`, when given, is called on the worker each time a completion is ready.
    explicit WorkerThread(std::function<void()> wake = {});
    // Waits for the job in progress; jobs not started and completions not taken are dropped.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(Job job);
    // Runs the completions of the jobs that have finished, in order.
    void Pump();

  private:
    void Run();

    std::function<void()> woken_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Completion> finished_;
    bool stopping_ = false;
    std::thread thread_;  // last, so it starts once the rest is set up
};
