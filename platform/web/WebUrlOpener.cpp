// window.open with "noopener", so the opened page cannot reach back into the game's page.
#include "platform/web/WebUrlOpener.h"

#include <emscripten.h>

#include "platform/Log.h"
#include "platform/desktop/SystemUrlOpener.h"

EM_JS(void, puzzleduo_open_url, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

void WebUrlOpener::Open(const std::string& url) {
    std::string shown = url.substr(0, url.find('?'));
    if (!SystemUrlOpener::IsAllowed(url)) {
        log_.Write("Refused to open " + shown + ": only http, https and market addresses open");
        return;
    }
    log_.Write("Opening " + shown);
    if (launch_) puzzleduo_open_url(url.c_str());
}
