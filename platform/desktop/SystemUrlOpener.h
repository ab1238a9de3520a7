// Opens web and store addresses with the desktop's handler; other schemes are refused.
#pragma once

#include "platform/UrlOpener.h"

class Log;

class SystemUrlOpener : public UrlOpener {
  public:
    // Without `launch` the address is only checked and logged (headless runs).
    SystemUrlOpener(Log& log, bool launch) : log_(log), launch_(launch) {}
    void Open(const std::string& url) override;
    // http, https and the store scheme only.
    static bool IsAllowed(const std::string& url);

  private:
    Log& log_;
    bool launch_;
};
