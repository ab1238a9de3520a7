// Opens an address with the system's handler; fire and forget.
#pragma once

#include <string>

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};
