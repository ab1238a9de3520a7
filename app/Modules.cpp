// Opened modules are kept for the whole run: what they make may live until the program ends.
#include "app/Modules.h"

// A failed open leaves the file pointer null, so the next call tries again. The file is declared
// before the window, so the window is destroyed first, while its module is still held.
WindowModule* Modules::Window(std::string& error) {
    if (window_) return window_.get();
    if (!windowFile_)
        windowFile_ = Module::Open(WindowModule::kFile, WindowModule::kFactory, error);
    if (windowFile_)
        window_.reset(reinterpret_cast<WindowModule::Factory>(windowFile_->factory())());
    return window_.get();
}

std::unique_ptr<NetworkServices> Modules::StartNetwork(const NetworkSettings& settings,
                                                       std::string& error) {
    WindowModule* window = Window(error);
    if (!window) return nullptr;
    // The codec is made once and passed by reference to each network started, so it must not be
    // replaced while one lives.
    if (!pictures_) pictures_ = window->MakePictureCodec();
    if (!networkFile_)
        networkFile_ = Module::Open(NetworkServices::kFile, NetworkServices::kFactory, error);
    if (!networkFile_) return nullptr;
    auto factory = reinterpret_cast<NetworkServices::Factory>(networkFile_->factory());
    return std::unique_ptr<NetworkServices>(factory(*pictures_, settings));
}
