// The app's remote configuration: a fetch that copies the promotion switch and catalogue into
// the rest of the app, and readers that fall back when a key is not active.
#pragma once

#include <string>

#include "platform/Behaviour.h"

class FetchTask;

class RemoteConfigController : public Behaviour {
  public:
    // Returns at once; the copy runs on the main thread once the fetch has finished.
    static void FetchData();
    // The fetch's continuation; may run on the thread that finished the fetch.
    static void FetchCompleted(const FetchTask& taskFetch);
    static std::string GetStringValue(const std::string& key, const std::string& defaultValue);
    static int GetIntValue(const std::string& key, int defaultValue);
    static float GetIntValue(const std::string& key, float defaultValue);
};
