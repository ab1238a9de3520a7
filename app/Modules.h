// The program's modules, each opened the first time a run needs it: the window module when a
// window opens or a picture is to be decoded, the network module at the first request. A
// headless run that makes no request loads neither, nor the libraries behind them. The browser
// build cannot open modules: its window is linked in (app/WebWindow.cpp, app/NoWindow.cpp) and
// its network is the page's own.
#pragma once

#include <memory>
#include <string>

#include "platform/Module.h"
#include "platform/NetworkServices.h"
#include "platform/WindowModule.h"

class Modules {
  public:
    // The window module; null with the reason in `error`.
    WindowModule* Window(std::string& error);
    // The web loader and the database, decoding pictures with the window module's codec. Called
    // on the main thread, as the codec must be made there.
    std::unique_ptr<NetworkServices> StartNetwork(const NetworkSettings& settings,
                                                  std::string& error);

  private:
    std::unique_ptr<Module> windowFile_;
    std::unique_ptr<WindowModule> window_;
    std::unique_ptr<PictureCodec> pictures_;  // outlives the network services made with it
    std::unique_ptr<Module> networkFile_;
};
