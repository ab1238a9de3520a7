// An address opener for tests: it keeps the addresses.
#pragma once

#include <string>
#include <vector>

#include "platform/UrlOpener.h"

struct FakeUrlOpener : UrlOpener {
    std::vector<std::string> opened;
    void Open(const std::string& url) override { opened.push_back(url); }
};
