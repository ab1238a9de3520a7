// A part of the program kept in a shared module of its own, so a run loads the libraries behind
// it (the window's, the network's) only when it needs them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Module {
  public:
    // The folders a module is looked for in, the first first: the program's own folder (a build
    // tree), then the installed module folder relative to it. Never the current folder or an
    // environment variable, so nobody can slip another module under the program.
    static std::vector<std::filesystem::path> Folders();
    // Opens the module file `name` from the first of Folders() that has it, and looks up its
    // factory function `symbol`; null with the reason in `error`.
    static std::unique_ptr<Module> Open(const std::string& name, const char* symbol,
                                        std::string& error);
    // Open with the folders given, for tests.
    static std::unique_ptr<Module> Open(const std::string& name, const char* symbol,
                                        const std::vector<std::filesystem::path>& folders,
                                        std::string& error);
    // The module is never closed: what it made may live until the program ends.
    ~Module() = default;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The factory function, to be cast to its type.
    void* factory() const { return factory_; }

  private:
    explicit Module(void* factory) : factory_(factory) {}
    void* factory_;
};
