// What a hostile catalogue may cost: its length, its records and its icons are bounded with
// one log line for what was cut, and its text lives in a cache file of its own, never in the
// preference store that every move flushes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/PreferenceStore.h"
#include "shell/DataManager.h"
#include "tests/services/PromotionWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Names run from A0 to A(count - 1), so the name of a record tells its place in the list.
json Apps(size_t count) {
    json list = json::array();
    for (size_t i = 0; i < count; ++i)
        list.push_back(App("A" + std::to_string(i)));
    return list;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    for (auto& line : lines)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

// Binary mode keeps the bytes comparable with the text written. A file that cannot be opened reads
// as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The world must stay the first member: the other two are initialised from it, in order of
// declaration.
struct CatalogueLimitsTest : ::testing::Test {
    PromotionWorld w;
    GetAppPromotion& catalogue = w.catalogue();
    fs::path cacheFile = w.dir.path / DataManager::APP_PROMOTION_FILE;
};

TEST_F(CatalogueLimitsTest, ElementsPastTheLimitAreLeftOutWithOneLine) {
    w.log.TakeLines();
    // Cutting the list is not a failure: the conversion still returns true.
    EXPECT_TRUE(catalogue.ConvertDataToAppData(Apps(GetAppPromotion::kMaxRecords + 5).dump()));
    EXPECT_EQ(catalogue.listAppData.size(), GetAppPromotion::kMaxRecords);
    // The front of the list is kept. With a limit of 100, the 105 elements end at A99.
    EXPECT_EQ(catalogue.listAppData.back().name,
              "A" + std::to_string(GetAppPromotion::kMaxRecords - 1));
    // The elements cut off cost no icon request either: 100 addresses are asked for, not 105.
    EXPECT_EQ(w.web.requested.size(), GetAppPromotion::kMaxRecords);
    EXPECT_EQ(LinesWith(w.log.TakeLines(), "left out"),
              std::vector<std::string>{"Promotion catalogue: 5 elements after the first 100 "
                                       "left out"});
}

TEST_F(CatalogueLimitsTest, IconsStopAtTheLaunchsShareWhateverTheConversions) {
    // Two conversions of 60 want 120 icons. The first gets 60, the second the remaining 40 of the
    // launch's 100, and one line reports the other 20.
    json list = Apps(60);
    ServePictures(w.web, list);
    w.log.TakeLines();
    catalogue.ConvertDataToAppData(list.dump());  // the cached copy at start
    w.Frames(2);
    catalogue.ConvertDataToAppData(list.dump());  // then the fresh one
    w.Frames(2);
    EXPECT_EQ(catalogue.listAppData.size(), 60u) << "the records all stay";
    EXPECT_EQ(w.web.requested.size(), size_t(GetAppPromotion::kMaxIconsPerLaunch));
    EXPECT_EQ(LinesWith(w.log.TakeLines(), "not fetched"),
              std::vector<std::string>{"Promotion icons: 20 not fetched, 100 a launch at most"});
}

TEST_F(CatalogueLimitsTest, OverlongTextIsRefusedUnreadAndUncached) {
    // Puts a good catalogue in both the list and the cache, so that a refused text has something
    // it could wrongly replace.
    std::string good = json::array({App("Kept")}).dump();
    DataManager::AppPromotionData(good);
    catalogue.GetAppDataFromCache();
    catalogue.GetFromServer();
    w.Frames(2);
    // Forgets the requests of the good catalogue, so the check for none below counts only what the
    // overlong text causes.
    w.web.requested.clear();
    w.log.TakeLines();
    json list = Apps(2);
    // The padding alone uses up the whole limit, and the rest of the record takes the text past
    // it. It is still valid JSON under a key that is otherwise ignored, so only the length can get
    // it refused.
    list[0]["padding"] = std::string(GetAppPromotion::kMaxCatalogueBytes, 'x');
    std::string huge = list.dump();

    EXPECT_FALSE(catalogue.ConvertDataToAppData(huge));
    w.database.Send(huge);
    EXPECT_EQ(w.names(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(DataManager::AppPromotionData(), good);
    EXPECT_TRUE(w.web.requested.empty());
    auto lines = w.log.TakeLines();
    std::string refused = "Promotion catalogue of " + std::to_string(huge.size()) +
                          " bytes refused: more than " +
                          std::to_string(GetAppPromotion::kMaxCatalogueBytes);
    // One line comes from the direct call and one from the database feed; both paths apply the
    // same limit.
    EXPECT_EQ(lines, (std::vector<std::string>{refused, refused}));
}

TEST_F(CatalogueLimitsTest, TextLivesInItsOwnFileNeverInTheStore) {
    std::string text = Apps(50).dump();
    DataManager::AppPromotionData(text);
    EXPECT_EQ(Read(cacheFile), text) << "written at once, without a flush";
    DataManager::Score(5);  // what every move does
    EXPECT_EQ(w.prefs->Entries().count("APP_PROMOTION"), 0u);
    // Fifty records take well over 200 bytes, so the store could not stay this small with the
    // catalogue in it.
    EXPECT_LT(fs::file_size(w.dir.path / "prefs.json"), 200u);
    EXPECT_EQ(DataManager::AppPromotionData(), text);
    EXPECT_FALSE(fs::exists(cacheFile.string() + ".tmp"));
}

TEST_F(CatalogueLimitsTest, AnOlderStoreMovesItsCatalogueOutOnce) {
    struct Case {
        const char* name;
        bool fileThere;  // written by this version after an earlier move was cut short
        std::string expected;
    };
    // One record against two: the size of the list later tells which of the two sources was used.
    const std::string inStore = Apps(1).dump(), inFile = Apps(2).dump();
    for (const Case& c : {Case{"fresh", false, inStore}, Case{"file wins", true, inFile}}) {
        SCOPED_TRACE(c.name);
        PromotionWorld old;
        old.prefs->SetString("APP_PROMOTION", inStore);
        old.prefs->SetInt("SCORE", 7);
        // The old entry has to be on disk first, as an earlier run would have left it.
        old.prefs->Flush();
        fs::path file = old.dir.path / DataManager::APP_PROMOTION_FILE;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the catalogue reads it.
        if (c.fileThere) std::ofstream(file, std::ios::binary) << inFile;

        old.catalogue().GetAppDataFromCache();
        EXPECT_EQ(old.catalogue().listAppData.size(), c.fileThere ? 2u : 1u);
        EXPECT_EQ(Read(file), c.expected);
        EXPECT_EQ(old.prefs->Entries().count("APP_PROMOTION"), 0u);
        // A second store reads the file afresh, which shows that the removal reached the disk and
        // not just the memory of the first.
        PreferenceStore onDisk(old.dir.path / "prefs.json", old.log);
        EXPECT_EQ(onDisk.Entries().count("APP_PROMOTION"), 0u);
        EXPECT_EQ(onDisk.GetInt("SCORE", 0), 7) << "the rest of the store stays";
    }
}

}  // namespace
