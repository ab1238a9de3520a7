// The daily reminder on a desktop: recorded in the data folder, and where the user session has
// a timer service, a per-user timer that raises a desktop notification even after a reboot.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/NotificationScheduler.h"

class Engine;

class ReminderScheduler : public NotificationScheduler {
  public:
    ReminderScheduler(Engine& engine, std::filesystem::path dataDir, bool useUserTimer);
    void Cancel(int identifier) override;
    void Schedule(const LocalNotification& notification) override;

  private:
    std::filesystem::path RecordFile(int identifier) const;
    std::filesystem::path UnitFile(int identifier, const char* suffix) const;
    bool CanUseUserTimer() const;
    void RunInBackground(std::vector<std::vector<std::string>> commands);

    Engine& engine_;
    std::filesystem::path dataDir_;
    bool useUserTimer_;
    std::shared_ptr<std::mutex> order_ = std::make_shared<std::mutex>();
};
