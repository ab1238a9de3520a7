// Analytics: bare named events without parameters.
#pragma once

#include <string>

class AnalyticsLogger {
  public:
    virtual ~AnalyticsLogger() = default;
    virtual void LogEvent(const std::string& name) = 0;
};
