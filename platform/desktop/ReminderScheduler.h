// The daily reminder on a desktop: recorded in the data folder, and where the user session has
// a timer service, a per-user timer that raises a desktop notification even after a reboot.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/NotificationScheduler.h"

class Engine;

class ReminderScheduler : public NotificationScheduler {
  public:
    // Runs one command (program and arguments) to its end.
    using CommandRunner = std::function<void(const std::vector<std::string>& command)>;
    // The desktop's runner: the program is started directly, no shell.
    static void RunCommand(const std::vector<std::string>& command);

    ReminderScheduler(Engine& engine, std::filesystem::path dataDir, bool useUserTimer,
                      CommandRunner run = RunCommand);
    // Runs what is still queued, so a schedule made just before quitting takes effect.
    ~ReminderScheduler() override;
    void Cancel(int identifier) override;
    void Schedule(const LocalNotification& notification) override;

  private:
    std::filesystem::path RecordFile(int identifier) const;
    std::filesystem::path UnitFile(int identifier, const char* suffix) const;
    bool CanUseUserTimer() const;
    void RunInBackground(std::vector<std::vector<std::string>> commands);
    void Work();

    Engine& engine_;
    std::filesystem::path dataDir_;
    bool useUserTimer_;
    CommandRunner run_;
    // One worker takes the commands in the order they were queued.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::vector<std::string>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};
