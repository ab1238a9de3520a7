// A script that cannot be opened is a usage error, as a malformed line is.
#include "platform/headless/HeadlessBackend.h"

#include <fstream>
#include <iostream>

int HeadlessBackend::Run(Engine& engine, const BackendOptions& options) {
    ScriptRunner runner(engine, std::cout, std::cerr, options.adsCommand);
    if (options.scriptPath.empty()) return runner.Run(std::cin);
    std::ifstream script(options.scriptPath);
    if (!script) {
        std::cerr << "puzzleduo: script " << options.scriptPath << " cannot be read\n";
        return 2;
    }
    return runner.Run(script);
}
