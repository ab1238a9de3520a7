// A remote configuration client for tests: fetches finish when the test says, online with the
// values it serves or offline as failures.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/RemoteConfigClient.h"

struct FakeRemoteConfig : RemoteConfigClient {
    std::map<std::string, ConfigValue> served;  // what a successful fetch brings
    bool online = true;
    std::vector<std::chrono::seconds> expirations;  // asked for by each fetch
    std::vector<std::shared_ptr<FetchTask>> pending;

    static ConfigValue Text(std::string text, int64_t asLong = 0, double asDouble = 0) {
        return {std::move(text), asLong, asDouble};
    }

    std::shared_ptr<FetchTask> FetchAsync(std::chrono::seconds cacheExpiration) override {
        expirations.push_back(cacheExpiration);
        status = LastFetchStatus::Pending;
        pending.push_back(std::make_shared<FetchTask>());
        return pending.back();
    }
    // Finishes every fetch in flight; the continuations run on the caller's thread.
    void FinishFetches() {
        if (online) {
            fetched = served;
            fresh = true;
        }
        status = online ? LastFetchStatus::Success : LastFetchStatus::Failure;
        for (auto& task : std::exchange(pending, {}))
            task->Complete();
    }

    LastFetchStatus lastFetchStatus() const override { return status; }
    bool ActivateFetched() override {
        if (!fresh) return false;
        active = fetched;
        fresh = false;
        return true;
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (auto& [key, value] : active)
            keys.push_back(key);
        return keys;
    }
    ConfigValue GetValue(const std::string& key) const override {
        auto it = active.find(key);
        return it == active.end() ? ConfigValue{} : it->second;
    }

    LastFetchStatus status = LastFetchStatus::Pending;
    std::map<std::string, ConfigValue> fetched, active;
    bool fresh = false;
};
