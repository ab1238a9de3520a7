// Modules are opened by full path only: dlopen() with a bare name would search the library
// path, which the environment controls.
#include "platform/Module.h"

#include <dlfcn.h>

#include <system_error>

namespace fs = std::filesystem;

// The link /proc/self/exe names the running program's own file, so the result does not depend on
// the current folder.
std::vector<fs::path> Module::Folders() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // With an empty list, Open finds nothing and its message says that the folder is unknown.
    if (ec) return {};
    fs::path folder = program.parent_path();
    return {folder, (folder / PUZZLEDUO_MODULE_DIR).lexically_normal()};
}

std::unique_ptr<Module> Module::Open(const std::string& name, const char* symbol,
                                     std::string& error) {
    return Open(name, symbol, Folders(), error);
}

// The first folder that holds the file decides: if that file cannot be loaded or lacks the symbol,
// the search ends there instead of trying the next folder.
std::unique_ptr<Module> Module::Open(const std::string& name, const char* symbol,
                                     const std::vector<fs::path>& folders, std::string& error) {
    std::string looked;
    for (const fs::path& folder : folders) {
        fs::path file = folder / name;
        looked += (looked.empty() ? "" : ", ") + folder.string();
        std::error_code ec;
        // The error code overload does not throw, so an unreadable folder is passed over like one
        // without the file.
        if (!fs::is_regular_file(file, ec)) continue;
        // RTLD_NOW resolves undefined functions now, so a missing one fails here with a message
        // and not at its first call.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = "the module " + file.string() + " cannot be loaded: " + dlerror();
            return nullptr;
        }
        void* factory = dlsym(handle, symbol);
        if (!factory) {
            error = "the module " + file.string() + " has no " + symbol;
            return nullptr;
        }
        // The constructor is private, so make_unique could not reach it.
        return std::unique_ptr<Module>(new Module(factory));
    }
    error = "the module " + name + " is missing (looked in " +
            (looked.empty() ? std::string("no folder: the program's own is unknown") : looked) +
            ")";
    return nullptr;
}
