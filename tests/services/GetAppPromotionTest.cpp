// The promotion catalogue: the text rules, installed apps, the icon cache and its file names,
// the database feed and the cached copy, against fake services.
#include "services/GetAppPromotion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/PreferenceStore.h"
#include "shell/DataManager.h"
#include "tests/services/PromotionWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A missing file reads as an empty string, so a match with non-empty text also proves that the
// file exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under `root` that is not the preference store, relative to `root`.
std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    // The walk throws if the root does not exist. Paths are stored with forward slashes, so the
    // expected names hold on every platform.
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().filename() != "prefs.json")
            out.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory iteration has no fixed order; sorting makes the result comparable with a literal
    // list.
    std::sort(out.begin(), out.end());
    return out;
}

struct CatalogueTest : ::testing::Test {
    PromotionWorld w;
    // Converts, then lets every icon download finish.
    bool Convert(const std::string& text) {
        // The result is taken before the frames run, so it speaks for the text alone and not for
        // how the icon downloads ended.
        bool ok = w.catalogue().ConvertDataToAppData(text);
        w.Frames(2);
        return ok;
    }
};

TEST_F(CatalogueTest, TextRules) {
    json withoutFull = App("B");
    withoutFull.erase("full_image");
    json nullFull = App("B");
    nullFull["full_image"] = nullptr;
    json textScore = App("B");
    textScore["score"] = "3";
    json numberId = App("B");
    numberId["id"] = 7;
    json extraKey = App("B");
    extraKey["colour"] = "red";
    // Starts from a good record and replaces a single value, so that a refusal can only come from
    // that key.
    auto with = [](const char* key, json value) {
        json app = App("B");
        app[key] = std::move(value);
        return app;
    };
    json missingLink = App("B");
    missingLink.erase("link");

    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        bool ok;
    };
    // Two outcomes are kept apart. Text that is no usable list empties the catalogue and still
    // returns true. A bad element returns false and ends the reading: the records before it stay,
    // and a good one after it, such as C, is lost. The score 2147483648 is one past the largest
    // 32-bit int. The hundred nested brackets are valid JSON whose only element is no object, so
    // true instead of false shows that the depth refused the whole text.
    const Case cases[] = {
        {"two good elements", json::array({App("A"), App("B")}).dump(), {"A", "B"}, true},
        {"no full_image", json::array({withoutFull}).dump(), {"B"}, true},
        {"null full_image", json::array({nullFull}).dump(), {"B"}, true},
        {"score as text", json::array({textScore}).dump(), {"B"}, true},
        {"id as number", json::array({numberId}).dump(), {"B"}, true},
        {"other keys ignored", json::array({extraKey}).dump(), {"B"}, true},
        {"empty list", "[]", {}, true},
        {"not JSON", "AppPromotion: none", {}, true},
        {"an object, not a list", json{{"apps", json::array({App("B")})}}.dump(), {}, true},
        {"trailing garbage", json::array({App("B")}).dump() + "]", {}, true},
        {"nested too deep", std::string(100, '[') + std::string(100, ']'), {}, true},
        {"score three",
         json::array({App("A"), with("score", "three"), App("C")}).dump(),
         {"A"},
         false},
        {"score past 32 bits",
         json::array({App("A"), with("score", 2147483648LL)}).dump(),
         {"A"},
         false},
        {"score 2.5", json::array({with("score", 2.5)}).dump(), {}, false},
        {"null id", json::array({App("A"), with("id", nullptr)}).dump(), {"A"}, false},
        {"list as name", json::array({with("name", json::array({"x"}))}).dump(), {}, false},
        {"missing link", json::array({App("A"), missingLink, App("C")}).dump(), {"A"}, false},
        {"element not an object", json::array({App("A"), 5, App("C")}).dump(), {"A"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an old record, so an empty result proves that the list was cleared
        // and not that it had been empty already.
        w.catalogue().listAppData = {AppPromotionData("old", "Old", "com.old", "", "", "", 1)};
        EXPECT_EQ(Convert(c.text), c.ok);
        EXPECT_EQ(w.names(), c.names);
    }
}

TEST_F(CatalogueTest, FieldsFollowTheirKeys) {
    json app = App("Alpha Game", 4);
    app.erase("full_image");
    app["id"] = 7;
    Convert(json::array({app}).dump());
    ASSERT_EQ(w.catalogue().listAppData.size(), 1u);
    // The numeric id 7 is stored as the text "7", and the missing full_image becomes an empty
    // string between the icon address and the store link.
    EXPECT_EQ(
        w.catalogue().listAppData[0],
        AppPromotionData("7", "Alpha Game", "com.Alpha Game", "https://img.example/Alpha Game.png",
                         "", "https://store.example/Alpha Game", 4));
}

TEST_F(CatalogueTest, EmptyTextLeavesEverythingAsItWas) {
    w.catalogue().listAppData = {AppPromotionData("a", "A", "com.a", "", "", "", 1)};
    // Empty text is treated apart from unreadable text: it returns true, keeps the old record and
    // logs nothing.
    EXPECT_TRUE(Convert(""));
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
    EXPECT_TRUE(w.log.TakeLines().empty());
}

TEST_F(CatalogueTest, InstalledAppIsLeftOutButItsIconIsCached) {
    json list = json::array({App("A"), App("B")});
    ServePictures(w.web, list);
    // The check goes by package: com.A is the one App("A") carries. The record is dropped, yet its
    // icon is downloaded and written like that of B.
    w.installedApps.installed = {"com.A"};
    Convert(list.dump());
    EXPECT_EQ(w.names(), std::vector<std::string>{"B"});
    EXPECT_EQ(FilesUnder(w.data), (std::vector<std::string>{"Apps/A.png", "Apps/B.png"}));
    auto lines = w.log.TakeLines();
    EXPECT_TRUE(w.HasLine(lines, "Download done: A"));
    EXPECT_TRUE(w.HasLine(lines, " ********LaunchOtherApp "));
}

TEST_F(CatalogueTest, FailingInstalledCheckPromotesTheApp) {
    // When the check itself fails, the app counts as not installed: the record stays and the
    // reason goes to the log.
    w.installedApps.failure = "no package manager";
    Convert(json::array({App("A")}).dump());
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
    EXPECT_TRUE(w.HasLine(w.log.TakeLines(), "exceptionno package manager"));
}

TEST_F(CatalogueTest, IconIsStoredAsPngWhateverWasServed) {
    json list = json::array({App("A")});
    // The file is named after the id and not the name, so the numeric id 7 has to give 7.png.
    list[0]["id"] = 7;
    ServePictures(w.web, list, "JPG");
    Convert(list.dump());
    // The picture was served as JPG, but the bytes on disk are those of a PNG of the same picture,
    // so the served bytes are not simply copied.
    EXPECT_EQ(Read(w.data / "Apps" / "7.png"), FakeWebLoader::PictureFile("PNG", 2, 2));
}

TEST_F(CatalogueTest, FailedOrForeignIconsWriteNothing) {
    json list = json::array({App("Missing"), App("NotAPicture"), App("Local")});
    // Missing has no answer at all, while NotAPicture gets a successful answer that holds a page
    // instead of a picture.
    w.web.answers[list[1]["image"]] = {"<html>busy</html>", ""};
    // This is a real picture that could be decoded, so only the refusal of its file address can
    // keep it out of the cache.
    fs::path secret = w.dir.path / "secret.png";
    std::ofstream(secret) << FakeWebLoader::PictureFile("PNG", 1, 1);
    list[2]["image"] = FileAddress(secret);
    Convert(list.dump());
    EXPECT_EQ(w.names().size(), 3u);
    // Not even the directory may appear, so it must not be created before there is an icon to
    // write.
    EXPECT_FALSE(fs::exists(w.data / "Apps"));
    EXPECT_EQ(std::count(w.web.requested.begin(), w.web.requested.end(), FileAddress(secret)), 0)
        << "a catalogue address must not read local files";
    for (auto& line : w.log.TakeLines())
        EXPECT_EQ(line.rfind("Download done", 0), std::string::npos);
}

TEST_F(CatalogueTest, IdsThatAreNotPlainNamesNeverNameAFile) {
    json list = json::array();
    // Joined to the icon directory, "../x" would name data/x.png, one level too high. "ok" is the
    // control that shows icons are written at all.
    for (const char* id : {"../x", "a/b", "..", ".", "", "..\\y", "ok"}) {
        json app = App("n");
        app["id"] = id;
        // Each id gets an address with a picture behind it, so a missing file is due to the id and
        // not to a failed download.
        app["image"] = std::string("https://img.example/") + id;
        list.push_back(app);
    }
    ServePictures(w.web, list);
    Convert(list.dump());
    EXPECT_EQ(w.catalogue().listAppData.size(), 7u) << "such records stay in the catalogue";
    // The whole test directory is listed, not just the data folder, so a file that climbed out of
    // the icon cache would show up here.
    EXPECT_EQ(FilesUnder(w.dir.path), std::vector<std::string>{"data/Apps/ok.png"});
}

TEST_F(CatalogueTest, EveryConversionDownloadsEveryIconAgain) {
    json list = json::array({App("A")});
    ServePictures(w.web, list);
    Convert(list.dump());
    Convert(list.dump());
    // An icon already on disk does not spare the second download, so a changed picture at the same
    // address gets through.
    EXPECT_EQ(
        std::count(w.web.requested.begin(), w.web.requested.end(), "https://img.example/A.png"), 2);
}

TEST_F(CatalogueTest, RebuildsFromTheCachedCopyWithoutRewritingIt) {
    std::string text = json::array({App("A")}).dump();
    DataManager::AppPromotionData(text);
    w.catalogue().GetAppDataFromCache();
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
    EXPECT_EQ(DataManager::AppPromotionData(), text);
}

struct DatabaseFeedTest : CatalogueTest {};

TEST_F(DatabaseFeedTest, ValueIsCachedAndConverted) {
    // Subscribes to the feed; the conversion happens later, when a value is sent.
    w.catalogue().GetFromServer();
    std::string text = json::array({App("A"), App("B")}).dump();
    w.database.Send(text);
    EXPECT_EQ(DataManager::AppPromotionData(), text);
    EXPECT_EQ(w.names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DatabaseFeedTest, ErrorsAndEmptyValuesChangeNothing) {
    // Fills both the cache and the list first, so that a wrongly handled error or empty value
    // would be visible in either.
    std::string cached = json::array({App("A")}).dump();
    DataManager::AppPromotionData(cached);
    w.catalogue().GetAppDataFromCache();
    w.catalogue().GetFromServer();
    w.log.TakeLines();
    w.database.SendError("Permission denied");
    w.database.Send("");
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
    EXPECT_EQ(DataManager::AppPromotionData(), cached);
    EXPECT_TRUE(w.HasLine(w.log.TakeLines(), "Error: Permission denied"));
}

TEST_F(DatabaseFeedTest, EachSubscriptionConvertsEveryChange) {
    w.catalogue().GetFromServer();
    // A second call adds a subscription and does not replace the first. Each of the two logs the
    // text twice for one change, which gives the four lines expected below.
    w.catalogue().GetFromServer();
    json list = json::array({App("A")});
    w.log.TakeLines();
    w.database.Send(list.dump());
    auto lines = w.log.TakeLines();
    // Each conversion logs the text once, after the handler logged the snapshot once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), list.dump()), 4);
}

TEST_F(DatabaseFeedTest, BadTextIsCachedAndFailsAgainFromTheCache) {
    w.catalogue().GetFromServer();
    // The inner braces make an object with the single key "name", so the second element is refused
    // for the keys it lacks.
    json bad = json::array({App("A"), {{"name", "B"}}});
    w.database.Send(bad.dump());
    // The text is cached whole although its conversion fails, so the next start meets the same bad
    // element.
    EXPECT_EQ(DataManager::AppPromotionData(), bad.dump());
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
    // Without clearing, A could be left over from the feed; now it must come from the cached text.
    w.catalogue().listAppData.clear();
    w.catalogue().GetAppDataFromCache();
    EXPECT_EQ(w.names(), std::vector<std::string>{"A"});
}

}  // namespace
