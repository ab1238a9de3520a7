// Opens web and store addresses in a new browser tab; other schemes are refused, as on a desktop.
#pragma once

#include "platform/UrlOpener.h"

class Log;

class WebUrlOpener : public UrlOpener {
  public:
    // Without `launch` the address is only checked and logged (headless runs).
    WebUrlOpener(Log& log, bool launch) : log_(log), launch_(launch) {}
    void Open(const std::string& url) override;

  private:
    Log& log_;
    bool launch_;
};
