// The desktop bundle starts the network only when a request needs it, once, and plays on without
// it when it cannot start.
#include "platform/desktop/DesktopNetwork.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/FakeRealtimeDatabase.h"
#include "tests/support/FakeWebLoader.h"
#include "tests/support/TestWorld.h"

namespace {

// Counts how often a DesktopNetwork starts its network by giving it a factory the test controls.
// Make passes a callback that either refuses with the text in refusal or builds a FakeNetwork, and
// the tests then make requests through services() of the shared engine, running frames of the
// TestWorld in between. The loader and database of the fake record what reaches them, so a request
// can be checked with no real connection.
struct FakeNetwork : NetworkServices {
    FakeWebLoader loader;
    FakeRealtimeDatabase db;
    WebLoader& web() override { return loader; }
    RealtimeDatabase& database() override { return db; }
    void Pump() override { loader.Pump(); }
    double SecondsUntilDue() const override { return 0; }  // pumped every frame, as before
};

class DesktopNetworkTest : public ::testing::Test {
  protected:
    // The callback captures this and writes starts and network, so the fixture has to outlive the
    // bundle. The tests hold the bundle in a local, which goes first.
    std::unique_ptr<DesktopNetwork> Make(const std::string& remoteConfigUrl,
                                         const std::string& databaseUrl) {
        return std::make_unique<DesktopNetwork>(
            remoteConfigUrl, databaseUrl, world.dir.path, *world.engine,
            [this](std::string& error) -> std::unique_ptr<NetworkServices> {
                ++starts;
                if (!refusal.empty()) {
                    error = refusal;
                    return nullptr;
                }
                auto made = std::make_unique<FakeNetwork>();
                // A borrowed pointer: the return hands ownership to the caller, so network may be
                // read only while the bundle lives.
                network = made.get();
                return made;
            });
    }
    Services& services() { return world.engine->services; }

    TestWorld world;
    int starts = 0;
    std::string refusal;  // set: the network cannot start, for this reason
    FakeNetwork* network = nullptr;
};

TEST_F(DesktopNetworkTest, NothingStartsTheNetworkWithoutARequest) {
    auto bundle = Make("", "");
    auto fetch = services().remoteConfig->FetchAsync(std::chrono::seconds(0));
    services().database->RootReference().AddValueChanged([](auto&, auto&) {});
    services().analytics->LogEvent("start");
    services().installedApps->IsInstalled("com.example.other");
    world.Frames(10);
    // With no address the fetch must still complete, or a caller waiting for the task would wait
    // forever.
    EXPECT_TRUE(fetch->IsCompleted());
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(bundle->started());
}

TEST_F(DesktopNetworkTest, TheFirstRequestStartsTheNetworkOnce) {
    struct Case {
        const char* what;
        const char* remoteConfigUrl;
        const char* databaseUrl;
        std::function<void(Services&)> request;
    } cases[] = {
        {"a load", "", "", [](Services& s) { s.web->Get("https://a.example/x"); }},
        {"a picture", "", "", [](Services& s) { s.web->GetTexture("file:///icon.png"); }},
        {"a picture as PNG", "", "",
         [](Services& s) { s.web->GetTextureAsPng("https://a.example/i.jpg"); }},
        {"a configuration fetch", "https://a.example/config", "",
         [](Services& s) { s.remoteConfig->FetchAsync(std::chrono::seconds(0)); }},
        {"a database listener", "", "https://a.example/db",
         [](Services& s) { s.database->RootReference().AddValueChanged([](auto&, auto&) {}); }},
    };
    for (const Case& c : cases) {
        starts = 0;
        // The bundle of the previous case ended with its loop pass and may have taken its
        // FakeNetwork along, so the old pointer must not be read again.
        network = nullptr;
        auto bundle = Make(c.remoteConfigUrl, c.databaseUrl);
        // An address alone must not start the network: the cases that have one still expect 0
        // starts after these frames.
        world.Frames(2);
        EXPECT_EQ(starts, 0) << c.what;
        // Made twice, so that a count of 1 also covers a request that finds the network already
        // started.
        c.request(services());
        c.request(services());
        world.Frames(2);
        EXPECT_EQ(starts, 1) << c.what;
        EXPECT_TRUE(bundle->started()) << c.what;
        ASSERT_TRUE(network);
        // Two fetches in a row make one load.
        EXPECT_GE(network->loader.requested.size() + network->db.handlers.size(), 1u) << c.what;
    }
}

TEST_F(DesktopNetworkTest, ANetworkThatCannotStartFailsEachRequestWithTheReason) {
    refusal = "the module puzzleduo-network.so is missing";
    auto bundle = Make("https://a.example/config", "");
    // Drops the lines logged while the bundle was built, so the count at the end covers only the
    // requests.
    world.log.TakeLines();
    auto first = services().web->GetTexture("https://a.example/i.png");
    auto second = services().web->Get("https://a.example/x");
    auto fetch = services().remoteConfig->FetchAsync(std::chrono::seconds(0));
    world.Frames(2);
    // The second request comes after the refusal of the first and still has to carry the same
    // reason.
    for (auto* request : {first.get(), second.get()}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_NE(request->error().find(refusal), std::string::npos) << request->error();
    }
    EXPECT_TRUE(fetch->IsCompleted());
    EXPECT_EQ(services().remoteConfig->lastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_EQ(starts, 1);  // not tried again for every request
    EXPECT_FALSE(bundle->started());
    // Three requests fail, yet the reason is logged once, in step with the single start attempt.
    auto lines = world.log.TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "The network couldn't start: " + refusal), 1)
        << ::testing::PrintToString(lines);
}

}  // namespace
