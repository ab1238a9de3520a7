// Config files are checked key by key so one bad value never discards the rest.
#include "app/Settings.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/JsonText.h"

namespace {

using nlohmann::json;

// A config file is a handful of keys; anything near this size is not one.
constexpr size_t kMaxConfigBytes = size_t{1} << 20;
// One day in seconds; in milliseconds it is 86,400,000, which still fits a 32-bit int.
constexpr double kMaxSettingSeconds = 86'400;

// The type of `out` picks the overload. `out` is written only when the value passes, so a missing
// or rejected key keeps what the caller had there. `where` is only the prefix that names the
// enclosing object in messages.
void Take(const json& o, const char* key, std::string& out, const std::string& where,
          std::vector<std::string>& problems) {
    // Must come first: `[]` on a const json with a missing key is undefined behaviour, not an
    // insert. A key set to null counts as present and is reported.
    if (!o.contains(key)) return;
    if (o[key].is_string())
        out = o[key].get<std::string>();
    else
        problems.push_back(where + key + " must be a string");
}

// Up to a day: later code counts these in whole seconds and milliseconds.
void Take(const json& o, const char* key, double& out, const std::string& where,
          std::vector<std::string>& problems) {
    if (!o.contains(key)) return;
    // The type test guards the conversions after it, since get<double>() throws on a string.
    // Integers pass too, and both bounds are allowed.
    if (o[key].is_number() && o[key].get<double>() >= 0 &&
        o[key].get<double>() <= kMaxSettingSeconds)
        out = o[key].get<double>();
    else
        problems.push_back(where + key + " must be a number of seconds from 0 to 86400");
}

// Only reports and changes no setting. A key that gains a reader must also join the list passed
// here, or it is reported although it takes effect.
void Unknown(const json& o, std::initializer_list<const char*> known, const std::string& where,
             std::vector<std::string>& problems) {
    for (auto& [k, v] : o.items()) {
        bool ok = false;
        for (auto* n : known)
            ok = ok || k == n;
        if (!ok) problems.push_back("unknown setting " + where + k);
    }
}

}  // namespace

// Both failure returns come before the first write to `s`, so a false result leaves it untouched.
// With {"ads": {"load_seconds": -1, "video_seconds": 3}}, loadSeconds keeps its 1.0, videoSeconds
// becomes 3 and one problem names ads.load_seconds.
bool LoadSettings(const std::string& path, Settings& s, std::vector<std::string>& problems) {
    std::string text, error;
    FileRead read = ReadRegularFile(path, kMaxConfigBytes, text, error);
    if (read != FileRead::Read) {
        problems.push_back("config file " + path + " cannot be read" +
                           (error.empty() ? "" : ": " + error));
        return false;
    }
    auto parsed = ParseJson(text, error);
    if (!parsed || !parsed->is_object()) {
        problems.push_back("config file " + path + " is not a JSON object" +
                           (error.empty() ? "" : ": " + error));
        return false;
    }
    const json& o = *parsed;
    Unknown(o,
            {"package_id", "store_url", "ad_units", "ads", "remote_config_url", "database_url",
             "ca_file"},
            "", problems);
    Take(o, "package_id", s.packageId, "", problems);
    Take(o, "store_url", s.storeUrl, "", problems);
    Take(o, "remote_config_url", s.remoteConfigUrl, "", problems);
    Take(o, "database_url", s.databaseUrl, "", problems);
    Take(o, "ca_file", s.caFile, "", problems);
    if (o.contains("ad_units")) {
        const json& u = o["ad_units"];
        if (u.is_object()) {
            Unknown(u, {"banner", "interstitial", "rewarded"}, "ad_units.", problems);
            Take(u, "banner", s.bannerUnit, "ad_units.", problems);
            Take(u, "interstitial", s.interstitialUnit, "ad_units.", problems);
            Take(u, "rewarded", s.rewardedUnit, "ad_units.", problems);
        } else {
            problems.push_back("ad_units must be an object");
        }
    }
    if (o.contains("ads")) {
        const json& a = o["ads"];
        if (a.is_object()) {
            Unknown(a, {"fill", "load_seconds", "video_seconds"}, "ads.", problems);
            // Take has no overload for bool, so the same steps are written out; 1 or "true" is
            // reported, not converted.
            if (a.contains("fill")) {
                if (a["fill"].is_boolean())
                    s.ads.fill = a["fill"].get<bool>();
                else
                    problems.push_back("ads.fill must be true or false");
            }
            Take(a, "load_seconds", s.ads.loadSeconds, "ads.", problems);
            Take(a, "video_seconds", s.ads.videoSeconds, "ads.", problems);
        } else {
            problems.push_back("ads must be an object");
        }
    }
    // True even when problems were added, so callers must look at `problems` as well.
    return true;
}
