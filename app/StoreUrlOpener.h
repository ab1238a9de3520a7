// Store addresses for a desktop: the phone store's own scheme becomes its web page.
#pragma once

#include <string>

#include "platform/UrlOpener.h"

// Wraps the system's opener. A desktop has no handler for "market://details?id=...", so it is
// opened as the store's https page of the same app; every other address passes as it is.
class StoreUrlOpener : public UrlOpener {
  public:
    explicit StoreUrlOpener(UrlOpener& system) : system_(system) {}
    void Open(const std::string& url) override { system_.Open(WebAddress(url)); }
    static std::string WebAddress(const std::string& url);

  private:
    UrlOpener& system_;
};
