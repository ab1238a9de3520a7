// An analytics logger for tests: it keeps the event names.
#pragma once

#include <string>
#include <vector>

#include "platform/AnalyticsLogger.h"

struct FakeAnalytics : AnalyticsLogger {
    std::vector<std::string> events;
    void LogEvent(const std::string& name) override { events.push_back(name); }
};
