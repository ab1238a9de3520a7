// The remote configuration fetch and its readers, against a fake client.
#include "services/RemoteConfigController.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/PreferenceStore.h"
#include "shell/DataManager.h"
#include "tests/services/PromotionWorld.h"

namespace {

using Value = FakeRemoteConfig;

// Wraps a whole fetch for the tests that look only at its result. Tests about timing, threads or
// overlap call the steps themselves.
struct RemoteConfigTest : ::testing::Test {
    PromotionWorld w;
    std::vector<std::string> lines;

    // One fetch from start to copy: the completion, then the copy in the next frame.
    void Fetch() {
        RemoteConfigController::FetchData();
        w.remoteConfig.FinishFetches();
        w.Frames(2);
        // Taking the lines empties the log, so a second Fetch leaves just its own lines here.
        lines = w.log.TakeLines();
    }
    // A line that is missing gives lines.size(), one past the last position.
    size_t Position(const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    }
};

TEST_F(RemoteConfigTest, SuccessfulFetchActivatesAndCopiesTheSwitch) {
    w.remoteConfig.served = {{"ShowCross", Value::Text("1", 1, 1)}, {"Other", Value::Text("x")}};
    Fetch();
    EXPECT_EQ(DataManager::ShowCross(), 1);
    ASSERT_EQ(w.remoteConfig.expirations.size(), 1u);
    EXPECT_EQ(w.remoteConfig.expirations[0], std::chrono::hours(1));
    // Completion lines in order: completed, activated, then every active key.
    size_t completed = Position("<color=green>Fetch Completed</color>");
    // Guards the three reads below. It also fails when the completion line is missing, because the
    // position is then the size itself.
    ASSERT_LT(completed + 3, lines.size());
    EXPECT_EQ(lines[completed + 1], "Active");
    EXPECT_EQ(lines[completed + 2], "Other");
    EXPECT_EQ(lines[completed + 3], "ShowCross");
}

TEST_F(RemoteConfigTest, CopyWaitsForTheCompletionAndRunsOnTheMainThread) {
    w.remoteConfig.served = {{"ShowCross", Value::Text("1", 1, 1)}};
    RemoteConfigController::FetchData();
    w.Frames(5);
    // Looks at the stored entry itself, so that even a copied 0 would be noticed.
    EXPECT_EQ(w.prefs->Entries().count("SHOW_CROSS"), 0u) << "copied before the fetch finished";
    // Finishes the fetch on another thread. Joining before the next check makes sure the
    // completion has happened, so a missing entry means the copy is waiting for a frame.
    std::thread worker([&] { w.remoteConfig.FinishFetches(); });
    worker.join();
    EXPECT_EQ(w.prefs->Entries().count("SHOW_CROSS"), 0u) << "copied off the main thread";
    w.Frames(1);
    EXPECT_EQ(DataManager::ShowCross(), 1);
}

TEST_F(RemoteConfigTest, FailedFetchWithNothingActiveFallsBack) {
    // Stored beforehand, so the 0 below can only come from the copy overwriting it.
    DataManager::ShowCross(1);
    w.remoteConfig.online = false;
    w.remoteConfig.served = {{"ShowCross", Value::Text("1", 1, 1)}};
    Fetch();
    EXPECT_EQ(DataManager::ShowCross(), 0);
    EXPECT_TRUE(w.HasLine(lines, "<color=green>Fetch Completed</color>"));
    // A failed fetch still logs its completion, but not the activation line. With no keys active,
    // the catalogue is then reported as missing.
    EXPECT_FALSE(w.HasLine(lines, "Active"));
    EXPECT_TRUE(w.HasLine(lines, "NO Key:AppPromotion"));
}

TEST_F(RemoteConfigTest, FailedFetchKeepsWhatWasActive) {
    w.remoteConfig.served = {{"ShowCross", Value::Text("1", 1, 1)}};
    Fetch();
    w.remoteConfig.online = false;
    // Nothing is served any more, so the 1 read below must come from the values activated by the
    // first fetch.
    w.remoteConfig.served = {};
    Fetch();
    EXPECT_EQ(DataManager::ShowCross(), 1);
    EXPECT_TRUE(w.HasLine(lines, "ShowCross")) << "the active keys are still listed";
}

TEST_F(RemoteConfigTest, EmptyCatalogueChangesNothing) {
    w.catalogue().listAppData = {AppPromotionData("a", "A", "com.a", "", "", "", 1)};
    w.remoteConfig.served = {{"AppPromotion", Value::Text("")}};
    Fetch();
    // The key exists with an empty text: nothing is stored and the old list stays, but the key
    // does not count as missing, so no "NO Key:" line appears.
    EXPECT_EQ(w.prefs->Entries().count("APP_PROMOTION"), 0u);
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
    for (auto& line : lines)
        EXPECT_EQ(line.rfind("NO Key:", 0), std::string::npos) << line;
}

TEST_F(RemoteConfigTest, CatalogueIsStoredConvertedAndThenLogged) {
    std::string text = nlohmann::json::array({App("Alpha"), App("Beta")}).dump();
    w.remoteConfig.served = {{"AppPromotion", Value::Text(text)}};
    Fetch();
    // The text is stored exactly as it was served, not written out again from the converted
    // records.
    EXPECT_EQ(DataManager::AppPromotionData(), text);
    EXPECT_EQ(w.names(), (std::vector<std::string>{"Alpha", "Beta"}));
    // The conversion logs the text first; the fetch logs it once more at the very end.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), text);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 2);
}

TEST_F(RemoteConfigTest, BadCatalogueIsStoredButEndsTheFetch) {
    // The middle element lacks the other keys. Conversion keeps Alpha, stops there and never
    // reaches Gamma.
    std::string text =
        nlohmann::json::array({App("Alpha"), {{"name", "NoOtherKeys"}}, App("Gamma")}).dump();
    w.remoteConfig.served = {{"ShowCross", Value::Text("1", 1, 1)},
                             {"AppPromotion", Value::Text(text)}};
    Fetch();
    // The text is stored before it is converted, so it survives the failure, and the switch has
    // been copied as well.
    EXPECT_EQ(DataManager::AppPromotionData(), text);
    EXPECT_EQ(DataManager::ShowCross(), 1);
    EXPECT_EQ(w.names(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 1) << "logged only by the conversion";
}

TEST_F(RemoteConfigTest, OverlappingFetchesEachCopyAndTheLaterWins) {
    w.remoteConfig.served = {{"ShowCross", Value::Text("1", 1, 1)}};
    RemoteConfigController::FetchData();
    w.remoteConfig.FinishFetches();
    w.remoteConfig.served = {{"ShowCross", Value::Text("2", 2, 2)}};
    RemoteConfigController::FetchData();
    w.remoteConfig.FinishFetches();
    // Both fetches finished before any frame ran, so two copies are waiting here, and the value 2
    // must be the one that remains.
    w.Frames(2);
    EXPECT_EQ(DataManager::ShowCross(), 2);
}

TEST_F(RemoteConfigTest, ReadersFallBackOnlyForMissingKeys) {
    // Text takes the text of a value and, where given, its whole-number and floating-point
    // readings.
    w.remoteConfig.served = {
        {"big", Value::Text("4294967301", 4294967301LL, 4294967301.0)},
        {"huge", Value::Text("1e300", 0, 1e300)},
        {"half", Value::Text("0.5", 0, 0.5)},
        {"word", Value::Text("hello")},
    };
    Fetch();
    struct Case {
        std::string key;
        int asInt;
        float asFloat;
        std::string asText;
    };
    // 4294967301 is 2^32 + 5, so the low 32 bits leave 5. 1e300 is beyond the range of a float and
    // becomes infinity. "word" reads as 0 and not as -7, because the key exists.
    const Case cases[] = {
        {"big", 5, 4294967301.0f, "4294967301"},  // cut to the low 32 bits
        {"huge", 0, std::numeric_limits<float>::infinity(), "1e300"},
        {"half", 0, 0.5f, "0.5"},
        {"word", 0, 0, "hello"},
        {"missing", -7, -7.5f, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The type of the fallback selects the reader: -7 picks the whole-number one, and -7.5f on
        // the next line the float one.
        EXPECT_EQ(RemoteConfigController::GetIntValue(c.key, -7), c.asInt);
        EXPECT_EQ(RemoteConfigController::GetIntValue(c.key, -7.5f), c.asFloat);
        EXPECT_TRUE(w.log.TakeLines().empty()) << "the number readers log nothing";
        EXPECT_EQ(RemoteConfigController::GetStringValue(c.key, "fallback"), c.asText);
        // The earlier lines were taken above, so what is found here comes from the text reader
        // alone, which reports a missing key.
        auto logged = w.log.TakeLines();
        if (c.key == "missing")
            EXPECT_EQ(logged, std::vector<std::string>{"NO Key:missing"});
        else
            EXPECT_TRUE(logged.empty());
    }
}

}  // namespace
