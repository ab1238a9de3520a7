// Only the details page has a web twin; the rest of the scheme is left to the system's refusal.
#include "app/StoreUrlOpener.h"

std::string StoreUrlOpener::WebAddress(const std::string& url) {
    static const std::string kApp = "market://details?id=";
    if (url.compare(0, kApp.size(), kApp) != 0) return url;
    return "https://play.google.com/store/apps/details?id=" + url.substr(kApp.size());
}
