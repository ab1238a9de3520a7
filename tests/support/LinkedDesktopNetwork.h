// The desktop network bundle with curl linked in rather than loaded from its module.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/desktop/CurlNetwork.h"
#include "platform/desktop/DesktopNetwork.h"

// Builds a DesktopNetwork whose factory makes a CurlNetwork directly and leaves its string
// argument untouched. The engine and pictures are held by reference, so both must outlive the
// returned object.
inline std::unique_ptr<DesktopNetwork> MakeDesktopNetwork(const std::string& remoteConfigUrl,
                                                          const std::string& databaseUrl,
                                                          const std::filesystem::path& dataDir,
                                                          Engine& engine, PictureCodec& pictures,
                                                          const std::string& caFile = "") {
    // The factory copies these settings, because this local is gone once the function returns. The
    // callback inside still refers to the caller's engine.
    NetworkSettings settings{databaseUrl, caFile, [&engine] { engine.Wake(); }};
    return std::make_unique<DesktopNetwork>(
        remoteConfigUrl, databaseUrl, dataDir, engine,
        [&pictures, settings](std::string&) -> std::unique_ptr<NetworkServices> {
            return std::make_unique<CurlNetwork>(pictures, settings);
        });
}
