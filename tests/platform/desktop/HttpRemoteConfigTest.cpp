// The desktop remote configuration: values and their views, the cache expiration across
// launches, and bad answers that leave the last good values in place.
#include "platform/desktop/HttpRemoteConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/Log.h"
#include "platform/desktop/CurlWebLoader.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "tests/platform/desktop/LocalServer.h"
#include "tests/support/FakeWebLoader.h"
#include "tests/support/TestWorld.h"

namespace {

// Tests the desktop remote configuration against a local HTTP server, with its files in a
// temporary directory and a clock in milliseconds that the test moves. Client builds a new
// HttpRemoteConfig over the same two files, which plays the part of a new launch, and Fetch pumps
// the loader and the client until the task ends. Fetched values become readable only after
// ActivateFetched, and the tests follow that split through expiry, failed answers and unreadable
// files. The last test takes the reading of text as a number by itself.
constexpr int64_t kMinute = 60 * 1000;

struct RemoteConfigClientTest : ::testing::Test {
    TempDir dir;
    Log log;
    SdlPictureCodec codec;
    // Built from codec, so it has to stay declared after it.
    CurlWebLoader web{codec};
    LocalServer http;
    std::atomic<int> hits{0};
    // The server's thread reads answer and status without a lock, so tests change them only
    // between fetches, when no request is running.
    std::string answer = R"({"ShowCross": 1, "AppPromotion": "[{\"id\": 1}]", "flag": true,
        "ratio": 0.25, "big": 9007199254740993, "text": "12", "nested": {"a": 1},
        "nothing": null})";
    int status = 200;
    int64_t now = 1767225600000;
    std::filesystem::path cacheFile = dir.path / "remote_config.json";
    // Activated values have a file of their own, so that a fetch nobody activated can't change
    // what the next launch starts with.
    std::filesystem::path activeFile = dir.path / "remote_config_active.json";

    RemoteConfigClientTest() {
        log.SetEcho(false);
        http.server.Get("/config", [this](auto&, auto& res) {
            ++hits;
            res.status = status;
            res.set_content(answer, "application/json");
        });
        http.Start();
    }
    // The clock is a callback that reads now on each call, so moving now also affects clients that
    // already exist.
    std::unique_ptr<HttpRemoteConfig> Client(std::string url = "") {
        return std::make_unique<HttpRemoteConfig>(url.empty() ? http.Url("/config") : url,
                                                  cacheFile, activeFile, web, log,
                                                  [this] { return now; });
    }
    // Fetches with the 1-hour expiration and waits for the task.
    void Fetch(HttpRemoteConfig& client) {
        // The loader is pumped before the client, so a load that ends in this round can complete
        // the task in the same round. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        auto task = client.FetchAsync(std::chrono::hours(1));
        ASSERT_TRUE(RunUntil(
            [&] {
                web.Pump();
                client.Pump();
            },
            [&] { return task->IsCompleted(); }));
    }
    std::string CacheText() {
        std::ifstream in(cacheFile);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(RemoteConfigClientTest, ValuesHaveTextIntegerAndFloatViews) {
    auto client = Client();
    Fetch(*client);
    EXPECT_EQ(client->lastFetchStatus(), LastFetchStatus::Success);
    EXPECT_TRUE(client->Keys().empty()) << "nothing is active before activation";
    EXPECT_TRUE(client->ActivateFetched());
    EXPECT_FALSE(client->ActivateFetched()) << "nothing newer to activate";
    EXPECT_EQ(client->Keys(), (std::vector<std::string>{"AppPromotion", "ShowCross", "big", "flag",
                                                        "ratio", "text"}))
        << "values that are no string, number or boolean are left out";
    struct Case {
        std::string key, text;
        int64_t asLong;
        double asDouble;
    };
    // The integer 9007199254740993 is 2^53 + 1, which a double can't hold, so its float view is
    // one less while the integer view stays exact. A fraction such as 0.25 has the integer view 0,
    // true reads as 1, and an absent key gives empty text and zeros.
    const Case cases[] = {
        {"ShowCross", "1", 1, 1},
        {"AppPromotion", "[{\"id\": 1}]", 0, 0},
        {"flag", "true", 1, 1},
        {"ratio", "0.25", 0, 0.25},
        {"big", "9007199254740993", 9007199254740993LL, 9007199254740992.0},
        {"text", "12", 12, 12},
        {"absent", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ConfigValue v = client->GetValue(c.key);
        EXPECT_EQ(v.StringValue, c.text);
        EXPECT_EQ(v.LongValue, c.asLong);
        EXPECT_EQ(v.DoubleValue, c.asDouble);
    }
}

TEST_F(RemoteConfigClientTest, CacheExpirationHoldsAcrossLaunches) {
    // The client is gone at the end of this statement, so what the second one knows can only come
    // from the files.
    Fetch(*Client());
    ASSERT_EQ(hits, 1);
    now += 59 * kMinute;  // a later launch within the hour: answered without the network
    auto second = Client();
    Fetch(*second);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(second->lastFetchStatus(), LastFetchStatus::Success);
    EXPECT_TRUE(second->ActivateFetched());
    EXPECT_EQ(second->GetValue("ShowCross").LongValue, 1);
    // Now 61 minutes after the only real fetch. The answer from the cache at 59 minutes must not
    // have renewed its time, or the values would count as 2 minutes old and no second request
    // would go out.
    now += 2 * kMinute;  // past the hour
    Fetch(*Client());
    EXPECT_EQ(hits, 2);
}

TEST_F(RemoteConfigClientTest, BadAnswersKeepTheLastGoodValues) {
    auto client = Client();
    Fetch(*client);
    client->ActivateFetched();
    // Kept to compare the file byte for byte, so a bad answer may not even renew the stored time.
    std::string cached = CacheText();
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"not JSON", "ShowCross=1", 200},
        {"a list", "[1, 2]", 200},
        {"trailing garbage", R"({"ShowCross": 0} x)", 200},
        {"nested too deep", std::string(500, '[') + std::string(500, ']'), 200},
        {"server error", R"({"ShowCross": 0})", 500},
        {"too long",
         R"({"ShowCross": 0, "pad": ")" + std::string(HttpRemoteConfig::kMaxAnswerBytes, 'x') +
             R"("})",
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer = c.body;
        status = c.status;
        // Two hours on, the cache has expired; otherwise the fetch would be answered from it and
        // the bad answer never be read.
        now += 2 * 60 * kMinute;
        Fetch(*client);
        EXPECT_EQ(client->lastFetchStatus(), LastFetchStatus::Failure);
        EXPECT_FALSE(client->ActivateFetched());
        // The bodies that hold ShowCross set it to 0, so a 1 shows that nothing was taken over
        // from them, not even from the answer with status 500.
        EXPECT_EQ(client->GetValue("ShowCross").LongValue, 1);
        EXPECT_EQ(CacheText(), cached);
    }
}

TEST_F(RemoteConfigClientTest, ActiveValuesSurviveALaunchWhoseFetchFails) {
    // A service of its own, so it can go away while its address stays known.
    auto service = std::make_unique<LocalServer>();
    service->server.Get("/config",
                        [this](auto&, auto& res) { res.set_content(answer, "application/json"); });
    service->Start();
    // Taken while the service runs, since the address is still needed after the service is
    // destroyed.
    const std::string url = service->Url("/config");
    auto first = Client(url);
    Fetch(*first);
    first->ActivateFetched();
    first.reset();
    {
        SCOPED_TRACE("fetched but never activated: not active at the next start");
        answer = R"({"ShowCross": 0})";
        now += 2 * 60 * kMinute;
        // Leaves a newer 0 in the cache file while the active file still holds 1, so the next
        // client shows which of the two it starts from.
        Fetch(*Client(url));
    }
    service.reset();  // the address now refuses
    // Past the hour again, so the fetch has to try the dead address and can't succeed from the
    // cache.
    now += 2 * 60 * kMinute;
    auto later = Client(url);
    EXPECT_EQ(later->GetValue("ShowCross").LongValue, 1) << "active from the start";
    Fetch(*later);
    EXPECT_EQ(later->lastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_EQ(later->Keys(), (std::vector<std::string>{"AppPromotion", "ShowCross", "big", "flag",
                                                       "ratio", "text"}));
    EXPECT_EQ(later->GetValue("ShowCross").LongValue, 1);
    EXPECT_EQ(later->GetValue("AppPromotion").StringValue, "[{\"id\": 1}]");
}

TEST_F(RemoteConfigClientTest, UnreadableActiveFileIsIgnored) {
    // Valid JSON, but an object is no value the configuration can hold, so the file is dropped
    // with a log line and the client starts with no keys.
    std::ofstream(activeFile) << R"({"ShowCross": {"nested": 1}})";
    auto client = Client();
    EXPECT_TRUE(client->Keys().empty());
    auto lines = log.TakeLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](auto& l) { return l.find("unreadable") != std::string::npos; }),
              lines.end());
}

TEST_F(RemoteConfigClientTest, NoAddressFailsAtOnceWithoutTheNetwork) {
    FakeWebLoader fake;
    HttpRemoteConfig client("", cacheFile, activeFile, fake, log, [this] { return now; });
    auto task = client.FetchAsync(std::chrono::hours(1));
    // Checked with no pump in between: the task has to be complete when FetchAsync returns.
    EXPECT_TRUE(task->IsCompleted());
    EXPECT_EQ(client.lastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_TRUE(fake.requested.empty());
}

TEST_F(RemoteConfigClientTest, OverlappingFetchesShareOneRequest) {
    auto client = Client();
    // Nothing has been pumped yet, so this fetch is still under way when Fetch starts the second;
    // one answer then has to complete both tasks.
    auto first = client->FetchAsync(std::chrono::hours(1));
    Fetch(*client);
    EXPECT_TRUE(first->IsCompleted());
    EXPECT_EQ(hits, 1);
}

TEST_F(RemoteConfigClientTest, UnreadableCacheIsIgnored) {
    // The time is a text and not a number, so the age of the cache can't be told and the fetch has
    // to go to the server.
    std::ofstream(cacheFile) << R"({"time": "yesterday", "values": {}})";
    auto client = Client();
    Fetch(*client);
    EXPECT_EQ(hits, 1);
    auto lines = log.TakeLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](auto& l) { return l.find("unreadable") != std::string::npos; }),
              lines.end());
}

// A FIFO in its place blocked every start; a link to /dev/zero ate memory until the abort.
TEST_F(RemoteConfigClientTest, ACacheThatIsNoRegularFileIsIgnoredAndReplaced) {
    for (const char* kind : {"fifo", "zero"}) {
        SCOPED_TRACE(kind);
        log.TakeLines();
        // Clears what the previous round left, which is a regular file by then. On a link it
        // removes the link and not its target, and a missing file is no error.
        std::filesystem::remove(cacheFile);
        if (kind == std::string("fifo"))
            ASSERT_EQ(::mkfifo(cacheFile.c_str(), 0644), 0);
        else
            std::filesystem::create_symlink("/dev/zero", cacheFile);
        auto client = Client();
        auto lines = log.TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cache not read"), std::string::npos) << lines[0];
        Fetch(*client);
        // symlink_status doesn't follow links, so this holds only if the link or FIFO itself was
        // replaced by a file, rather than written through.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(cacheFile)));
        EXPECT_NE(CacheText().find("ShowCross"), std::string::npos);
    }
}

}  // namespace

TEST(ConfigValueOfTest, TextReadsAsANumberOnlyWhenItIsWhollyOne) {
    struct Case {
        const char* text;
        double asDouble;
    };
    const Case cases[] = {
        {"0.5", 0.5}, {"-2.5e3", -2500}, {" 1.5", 0}, {"+1.5", 0}, {"0x10", 0},
        {"1.5 ", 0},  {"1e999", 0},      {"", 0},     {"abc", 0},  {"1.5abc", 0},
    };
    // The whole text has to be a number in plain form: a blank at either end, a leading plus,
    // hexadecimal or trailing letters each give 0. So does 1e999, which is too large for a double
    // and must not come out as infinity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfigValueOf(c.text).DoubleValue, c.asDouble);
    }
}
