// The desktop analytics logger: one JSON line per event, appended to a file in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/AnalyticsLogger.h"

class Log;

class AnalyticsFile : public AnalyticsLogger {
  public:
    using Clock = std::function<int64_t()>;  // wall clock, ms since the epoch

    AnalyticsFile(std::filesystem::path file, Log& log, Clock now)
        : file_(std::move(file)), log_(log), now_(std::move(now)) {}
    void LogEvent(const std::string& name) override;

  private:
    std::filesystem::path file_;
    Log& log_;
    Clock now_;
};
