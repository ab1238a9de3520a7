// Build settings with their defaults, overridable by a --config JSON file.
#pragma once

#include <string>
#include <vector>

struct AdSettings {
    bool fill = true;
    double loadSeconds = 1.0;
    double videoSeconds = 5.0;
};

struct Settings {
    std::string packageId = "com.puzzleduo.game";
    std::string storeUrl = "https://play.google.com/store/apps/developer?id=Puzzle+Duo";
    std::string bannerUnit = "puzzleduo-banner";
    std::string interstitialUnit = "puzzleduo-interstitial";
    std::string rewardedUnit = "puzzleduo-rewarded";
    AdSettings ads;
    std::string remoteConfigUrl;
    std::string databaseUrl;
    std::string caFile;  // certificate authorities trusted instead of the system's
};

// Reads the config file over the defaults. Unknown keys and values of the wrong type are
// reported in `problems` and ignored; false when the file cannot be read or is not an object.
bool LoadSettings(const std::string& path, Settings& settings, std::vector<std::string>& problems);
