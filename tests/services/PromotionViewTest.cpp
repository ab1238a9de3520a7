// The promotion button and panel: the weighted first pick, the change every 30 seconds, the
// picture caches, the remote switch, the events, and a catalogue that changes under a view.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "services/AppPromotionController.h"
#include "services/LoadAppController.h"
#include "services/PanelPromotion.h"
#include "shell/DataManager.h"
#include "tests/services/PromotionWorld.h"
#include "tests/support/Watch.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// That makes 1802 frames. Tests multiply it to cover several changes in a row.
constexpr int kFramesPerChange = 30 * 60 + 2;  // 30 s of 1/60 s frames, and the change itself

// Pointers to the pieces of one view. Switching holder off and on makes the view pick again, while
// button is the child that the view itself shows or hides.
template <class View>
struct Parts {
    View* view = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* button = nullptr;
    RawImage* icon = nullptr;
    UIText* text = nullptr;
};

// A view as a scene would set it up: the button starts hidden.
template <class View>
Parts<View> MakeView(Engine& engine, const std::string& name = "view") {
    // Filled inside the setup callback, which has run by the time Instantiate returns. The view
    // also makes its first pick before this function returns, without a frame, so a test must fill
    // the catalogue beforehand if it wants something shown.
    Parts<View> p;
    engine.Instantiate({name, [&](SceneObject& o) {
                            View& view = o.Add<View>();
                            SceneObject& button = o.AddChild("button");
                            view.button = &button;
                            view.icon = &button.AddChild("icon").Add<RawImage>();
                            view.textName = &button.AddChild("name").Add<UIText>();
                            // Starting hidden means that an active button later proves the view
                            // switched it on.
                            button.SetActive(false);
                            p = {&view, &o, &button, view.icon, view.textName};
                        }});
    return p;
}

// One name yields the id, the package and all addresses. The small and the full picture get
// different addresses, so a test can tell which of them a view asked for.
AppPromotionData Record(const std::string& name, int score = 1) {
    return AppPromotionData(name, name, "com." + name, "https://img.example/" + name + ".png",
                            "https://img.example/" + name + "-full.png",
                            "https://store.example/" + name, score);
}

// Holds a world with fake services and the two helpers that most view tests build on: one fills
// the catalogue together with the pictures it points to, the other reads back from the analytics
// events which apps were displayed and in what order.
struct ViewTest : ::testing::Test {
    PromotionWorld w;
    // Replaces the whole list, also under a view that is already showing a record. The small
    // pictures are 2 wide and the full ones 8, so the width of a texture tells which was loaded.
    void SetCatalogue(std::vector<AppPromotionData> records) {
        w.catalogue().listAppData = std::move(records);
        // Loops over the stored list, because records has been moved from.
        for (auto& r : w.catalogue().listAppData) {
            w.web.answers[r.image] = {FakeWebLoader::PictureFile("PNG", 2, 2), ""};
            w.web.answers[r.fullImage] = {FakeWebLoader::PictureFile("JPG", 8, 4), ""};
        }
    }
    // The names of the show events so far, without the prefix.
    std::vector<std::string> Shown() {
        // Events come in order of display and repeats are kept. "SHOW_A" gives "A" by cutting the
        // five characters of the prefix; click events are passed over.
        std::vector<std::string> out;
        for (auto& e : w.analytics.events)
            if (e.rfind("SHOW_", 0) == 0) out.push_back(e.substr(5));
        return out;
    }
};

TEST_F(ViewTest, FirstPickFollowsTheScores) {
    SetCatalogue({Record("A", 3), Record("B", 1)});
    auto p = MakeView<AppPromotionController>(*w.engine);
    constexpr int kPicks = 4000;
    int firstApp = 0;
    for (int i = 0; i < kPicks; ++i) {
        // Off and on again forces a new weighted pick at once, so no frames are needed for 4000
        // samples.
        p.holder->SetActive(false);
        p.holder->SetActive(true);
        firstApp += p.view->appData.name == "A";
    }
    // Three to one: 3000 of 4000 expected; the bound is about five standard deviations.
    EXPECT_NEAR(firstApp, kPicks * 3 / 4, 140);
}

TEST_F(ViewTest, ScoreZeroIsNeverTheFirstPickButComesUpLater) {
    SetCatalogue({Record("Zero", 0), Record("A"), Record("B")});
    auto p = MakeView<AppPromotionController>(*w.engine);
    // If a zero score had an equal chance of one in three, 200 picks without it would be
    // practically impossible.
    for (int i = 0; i < 200; ++i) {
        p.holder->SetActive(false);
        p.holder->SetActive(true);
        ASSERT_NE(p.view->appData.name, "Zero");
    }
    // Twenty changes are plenty for the record to turn up, since later changes do not leave out a
    // score of zero.
    w.Frames(kFramesPerChange * 20);
    auto shown = Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Zero"), shown.end());
}

TEST_F(ViewTest, TwoRecordsAlternateEveryThirtySeconds) {
    SetCatalogue({Record("A"), Record("B")});
    MakeView<AppPromotionController>(*w.engine);
    ASSERT_EQ(Shown().size(), 1u);
    // The first pick is random, so the expected sequence is built from whichever record came up.
    std::string first = Shown()[0], second = first == "A" ? "B" : "A";
    // 1792 frames, just short of the 1800 that make 30 seconds.
    w.Frames(kFramesPerChange - 10);
    EXPECT_EQ(Shown().size(), 1u) << "changed before 30 seconds";
    // Brings the total to 4 × 1802 = 7208 frames. That holds four changes, and a fifth would need
    // at least 9000.
    w.Frames(10 + 3 * kFramesPerChange);
    // Five displays are the first pick and four changes. Each change sends the record it takes
    // down to the back, so with first on display second is last.
    EXPECT_EQ(Shown(), (std::vector<std::string>{first, second, first, second, first}));
    // The one shown goes to the end of the shared catalogue.
    EXPECT_EQ(w.catalogue().listAppData.back().name, second);
}

TEST_F(ViewTest, SingleRecordStaysOnDisplay) {
    SetCatalogue({Record("A")});
    MakeView<AppPromotionController>(*w.engine);
    w.Frames(kFramesPerChange * 3);
    // Three periods pass without a second event: staying on display is not reported as a new show.
    EXPECT_EQ(Shown(), std::vector<std::string>{"A"});
}

TEST_F(ViewTest, CatalogueEmptyAtCreationShowsNothingEvenWhenFilledLater) {
    // The view is created over an empty list on purpose. Neither the passing of time nor switching
    // it off and on brings it to life after the list is filled.
    auto p = MakeView<AppPromotionController>(*w.engine);
    SetCatalogue({Record("A"), Record("B")});
    w.Frames(kFramesPerChange * 2);
    p.holder->SetActive(false);
    p.holder->SetActive(true);
    w.Frames(kFramesPerChange);
    EXPECT_TRUE(w.analytics.events.empty());
    // A change of app would have moved a record to the back, so the untouched order shows that the
    // view left the list alone.
    EXPECT_EQ(w.names(), (std::vector<std::string>{"A", "B"})) << "the catalogue was reordered";
}

TEST_F(ViewTest, EventsReplaceBlanksAndClickOpensTheLink) {
    AppPromotionData r = Record("x");
    // Two blanks in a row show that each becomes its own underscore: "Puzzle  Pro" turns into
    // "Puzzle__Pro". The label keeps the name as it is.
    r.name = "Word Puzzle  Pro";
    SetCatalogue({r});
    auto p = MakeView<AppPromotionController>(*w.engine);
    EXPECT_EQ(p.text->text, "Word Puzzle  Pro");
    p.view->OnClick();
    EXPECT_EQ(w.analytics.events,
              (std::vector<std::string>{"SHOW_Word_Puzzle__Pro", "CLICK_Word_Puzzle__Pro"}));
    EXPECT_EQ(w.urlOpener.opened, std::vector<std::string>{"https://store.example/x"});
}

TEST_F(ViewTest, RemoteSwitchGatesOnlyTheButtonOfTheController) {
    // The value 2 is tried along with 0 to show that the button needs exactly 1, not merely
    // something other than zero.
    for (int showCross : {0, 2, 1}) {
        SCOPED_TRACE(showCross);
        // A new world for every value starts the event list empty, so exactly two events can be
        // expected in each round.
        PromotionWorld world;
        DataManager::ShowCross(showCross);
        world.catalogue().listAppData = {Record("A")};
        world.web.answers[Record("A").image] = {FakeWebLoader::PictureFile("PNG", 2, 2), ""};
        world.web.answers[Record("A").fullImage] = {FakeWebLoader::PictureFile("PNG", 8, 4), ""};
        auto button = MakeView<AppPromotionController>(*world.engine, "button");
        auto panel = MakeView<PanelPromotion>(*world.engine, "panel");
        world.Frames(2);
        ASSERT_TRUE(button.icon->texture) << "the picture loads whatever the switch";
        // The show events below are sent in all three rounds, so a display is counted even where
        // the switch keeps the button hidden.
        EXPECT_EQ(button.button->activeSelf(), showCross == 1);
        EXPECT_TRUE(panel.button->activeSelf());
        EXPECT_EQ(panel.icon->texture->width, 8) << "the panel shows the large picture";
        EXPECT_EQ(world.analytics.events, (std::vector<std::string>{"SHOW_A", "SHOW_A"}));
    }
}

TEST_F(ViewTest, PicturesAreCachedPerViewAndShownWithTheNetworkOff) {
    DataManager::ShowCross(1);
    SetCatalogue({Record("A")});
    MakeView<AppPromotionController>(*w.engine, "button");
    MakeView<PanelPromotion>(*w.engine, "panel");
    w.Frames(2);
    // The two views save under the same file name in different folders, so the small and the large
    // picture of one app cannot overwrite each other.
    EXPECT_TRUE(fs::exists(w.data / "Apps" / "A.png"));
    EXPECT_TRUE(fs::exists(w.data / "AppsPromotion" / "A.png"));

    // A later display finds both in the cache and never asks the network.
    w.web.networkOn = false;
    // Forgets the downloads of the first two views, so that the list holds just what the new ones
    // ask for.
    w.web.requested.clear();
    // New views start without a texture, so whatever they show must have come from the saved
    // files.
    auto button = MakeView<AppPromotionController>(*w.engine, "button2");
    auto panel = MakeView<PanelPromotion>(*w.engine, "panel2");
    w.Frames(2);
    ASSERT_TRUE(button.icon->texture);
    EXPECT_EQ(button.icon->texture->width, 2);
    ASSERT_TRUE(panel.icon->texture);
    EXPECT_EQ(panel.icon->texture->width, 8);
    EXPECT_TRUE(button.button->activeSelf());
    for (auto& url : w.web.requested)
        EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
}

TEST_F(ViewTest, UnreadableCachedPictureIsLoggedAndLeavesTheButtonHidden) {
    DataManager::ShowCross(1);
    SetCatalogue({Record("A")});
    fs::create_directories(w.data / "Apps");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the view looks for it.
    std::ofstream(w.data / "Apps" / "A.png") << "truncated";
    auto p = MakeView<AppPromotionController>(*w.engine);
    w.Frames(2);
    // A good picture is served at the image address, so a hidden button shows that the unreadable
    // file was used and not passed over for a download.
    EXPECT_FALSE(p.button->activeSelf());
    EXPECT_TRUE(w.HasLine(w.log.TakeLines(), "not a picture"));
}

TEST_F(ViewTest, NoNetworkAndNoCacheShowsNothing) {
    DataManager::ShowCross(1);
    SetCatalogue({Record("A")});
    w.web.networkOn = false;
    auto p = MakeView<AppPromotionController>(*w.engine);
    w.Frames(2);
    EXPECT_FALSE(p.icon->texture);
    EXPECT_FALSE(p.button->activeSelf());
    // Not even the folder appears: it is not created until there is a picture to save.
    EXPECT_FALSE(fs::exists(w.data / "Apps"));
}

TEST_F(ViewTest, AnswerThatIsNoPictureIsNeitherShownNorCached) {
    DataManager::ShowCross(1);
    SetCatalogue({Record("A")});
    // The request does get an answer, so its arrival proves nothing. The view has to judge the
    // content before it shows or saves it.
    w.web.answers[Record("A").image] = {"<html>maintenance</html>", ""};
    auto p = MakeView<AppPromotionController>(*w.engine);
    w.Frames(2);
    EXPECT_FALSE(p.button->activeSelf());
    EXPECT_FALSE(fs::exists(w.data / "Apps" / "A.png"));
}

TEST_F(ViewTest, IdThatIsNotAPlainNameSkipsTheCache) {
    DataManager::ShowCross(1);
    AppPromotionData r = Record("A");
    // Joined to the cache folder, this id would lead from Apps back up to A.png directly in the
    // data folder.
    r.id = "../A";
    SetCatalogue({r});
    // A picture where the id would point: it must not be taken for the cache.
    std::ofstream(w.data / "A.png") << FakeWebLoader::PictureFile("PNG", 5, 5);
    auto p = MakeView<AppPromotionController>(*w.engine);
    w.Frames(2);
    ASSERT_TRUE(p.icon->texture);
    // The planted file is 5 wide and the served one 2, so the width tells where the picture came
    // from.
    EXPECT_EQ(p.icon->texture->width, 2) << "downloaded, not read from outside the cache";
    // A single request for the web address means that no file was tried first, and the missing
    // folder below means that the result was not saved either.
    EXPECT_EQ(w.web.requested, std::vector<std::string>{r.image});
    EXPECT_FALSE(fs::exists(w.data / "Apps"));
}

TEST_F(ViewTest, LatePictureOfAnEarlierRecordIsNotShown) {
    DataManager::ShowCross(1);
    SetCatalogue({Record("A"), Record("B")});
    // Widths 2 and 3 replace the equal sizes from SetCatalogue, so the two records can be told
    // apart by their texture.
    w.web.answers[Record("A").image] = {FakeWebLoader::PictureFile("PNG", 2, 2), ""};
    w.web.answers[Record("B").image] = {FakeWebLoader::PictureFile("PNG", 3, 3), ""};
    // Answers are held back until Release, which lets the test deliver them in the opposite order
    // to the requests.
    w.web.hold = true;
    auto p = MakeView<AppPromotionController>(*w.engine);
    std::string first = p.view->appData.image;
    // The change of app does not wait for the picture of the first record, which is still
    // outstanding here.
    w.Frames(kFramesPerChange);
    std::string second = p.view->appData.image;
    ASSERT_NE(first, second);
    w.web.Release(second);
    w.Frames(2);
    // The answer for the earlier record arrives last. Shown blindly, it would put the wrong
    // picture beside the current name.
    w.web.Release(first);
    w.Frames(2);
    ASSERT_TRUE(p.icon->texture);
    // The first pick is random, so the expected width depends on which record came second.
    EXPECT_EQ(p.icon->texture->width, second == Record("B").image ? 3 : 2);
    EXPECT_TRUE(fs::exists(w.data / "Apps" / "A.png")) << "the late picture is still cached";
}

TEST_F(ViewTest, ClosedPanelStopsAndPicksAfreshWhenShownAgain) {
    SetCatalogue({Record("A"), Record("B")});
    auto p = MakeView<PanelPromotion>(*w.engine);
    // Closing switches off the holder, and the timed changes stop with it.
    p.view->Close();
    EXPECT_FALSE(p.holder->activeSelf());
    w.Frames(kFramesPerChange * 2);
    EXPECT_EQ(Shown().size(), 1u) << "a closed panel does not change apps";
    p.holder->SetActive(true);
    // Exactly one more event, sent on activation without a frame: the changes missed while closed
    // are not made up for.
    EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(ViewTest, LoadAppControllerShowsItsObjectOnceAfterTheDelay) {
    SceneObject& app = w.engine->CreateObject("app");
    app.SetActive(false);
    LoadAppController* load = nullptr;
    w.engine->Instantiate({"load", [&](SceneObject& o) {
                               load = &o.Add<LoadAppController>();
                               load->timeToShowAppPromotion = 5;
                               load->app = &app;
                           }});
    w.Frames(300);  // 5 s exactly: not yet, the delay must be passed
    EXPECT_FALSE(app.activeSelf());
    w.Frames(1);
    EXPECT_TRUE(app.activeSelf());
    // Hidden again by hand. Another 600 frames, twice the delay, do not bring it back, so the
    // controller acts a single time.
    app.SetActive(false);
    w.Frames(600);
    EXPECT_FALSE(app.activeSelf());
}

TEST_F(ViewTest, WhereFramesRunOnlyWhenDueTheDelayAndTheChangesOfAppKeepTheirTime) {
    SetCatalogue({Record("A"), Record("B")});
    MakeView<AppPromotionController>(*w.engine);
    SceneObject& app = w.engine->CreateObject("app");
    app.SetActive(false);
    w.engine->Instantiate({"load", [&](SceneObject& o) {
                               auto& load = o.Add<LoadAppController>();
                               load.timeToShowAppPromotion = 5;
                               load.app = &app;
                           }});
    auto& watch = w.engine->CreateObject("watch").Add<Watch>();
    // Joins both things under test into one text, which runs "1", "1 app", "2 app", "3 app". Each
    // entry in seen pairs a time with such a text.
    watch.watch = [&] { return std::to_string(Shown().size()) + (app.activeSelf() ? " app" : ""); };
    // 61 seconds reach just past the second change, and a third would not be due before 90.
    int frames = w.FramesWhenDue(61);
    ASSERT_EQ(watch.seen.size(), 4u);
    EXPECT_EQ(watch.seen[0].second, "1");
    EXPECT_EQ(watch.seen[1].second, "1 app");
    EXPECT_EQ(watch.seen[2].second, "2 app");
    EXPECT_EQ(watch.seen[3].second, "3 app");
    // At the first frame past each time, or the one after it.
    const double kFrame = TestWorld::kFrame;
    EXPECT_GT(watch.seen[1].first, 5);
    // The delay must be exceeded, so the object appears later than 5 s, by one frame at most.
    EXPECT_LE(watch.seen[1].first, 5 + kFrame);
    // Allows from 30 s to two frames later. The next check allows four frames past 60 s, because
    // the lateness of the first change carries over into the second.
    EXPECT_NEAR(watch.seen[2].first, 30 + kFrame, kFrame + 1e-6);
    EXPECT_NEAR(watch.seen[3].first, 60 + 2 * kFrame, 2 * kFrame + 1e-6);
    // A steady 60 frames a second would take 3660 frames for 61 s. Fewer than 20 means the engine
    // could skip to the times when something was due.
    EXPECT_LT(frames, 20);
}

// A conversion may rebuild the catalogue while a view shows a record.
struct CatalogueChangeTest : ViewTest {};

TEST_F(CatalogueChangeTest, RecordGoneShowsAnotherAtOnceAndKeepsTheNewCatalogue) {
    // With weights 1, 1 and 50 the pick is C in 50 of 52 cases. Its position 2 lies past the end
    // of the two-record list that follows.
    SetCatalogue({Record("A"), Record("B"), Record("C", 50)});
    auto p = MakeView<AppPromotionController>(*w.engine);
    SetCatalogue({Record("D"), Record("E")});
    // One frame is enough, long before the 30 seconds are up: the view notices by itself that its
    // record has gone.
    w.Frames(1);
    std::string shown = p.view->appData.name;
    EXPECT_TRUE(shown == "D" || shown == "E") << shown;
    // The vanished record is not put at the back when it is taken down, or the new list would grow
    // to three.
    EXPECT_EQ(w.catalogue().listAppData.size(), 2u);
    // Four more changes give an old record time to slip back in, if the view still held on to one.
    w.Frames(kFramesPerChange * 4);
    auto now = w.names();
    std::set<std::string> names(now.begin(), now.end());
    EXPECT_EQ(names, (std::set<std::string>{"D", "E"})) << "an old record came back";
    // Weights made for positions past the new end are not used.
    p.holder->SetActive(false);
    p.holder->SetActive(true);
    EXPECT_TRUE(p.view->appData.name == "D" || p.view->appData.name == "E");
}

TEST_F(CatalogueChangeTest, RecordMovedIsFoundWhereItIsNow) {
    SetCatalogue({Record("A"), Record("B"), Record("C")});
    auto p = MakeView<AppPromotionController>(*w.engine);
    std::string shown = p.view->appData.name;
    // Turning the list round moves A from position 0 to 2 and C from 2 to 0, so a remembered
    // position would point at the wrong record.
    std::reverse(w.catalogue().listAppData.begin(), w.catalogue().listAppData.end());
    w.Frames(kFramesPerChange);
    EXPECT_NE(p.view->appData.name, shown);
    // The record taken down is at the back and the count is still three, so it was moved, neither
    // copied nor lost.
    EXPECT_EQ(w.catalogue().listAppData.back().name, shown);
    EXPECT_EQ(w.catalogue().listAppData.size(), 3u);
}

TEST_F(CatalogueChangeTest, EmptiedCatalogueHidesTheViewAndDisarmsTheClick) {
    DataManager::ShowCross(1);
    SetCatalogue({Record("A")});
    auto p = MakeView<AppPromotionController>(*w.engine);
    w.Frames(2);
    ASSERT_TRUE(p.button->activeSelf());
    // An empty array leaves no records, so there is nothing to switch to and the view has to blank
    // itself in the next frame.
    w.catalogue().ConvertDataToAppData("[]");
    w.Frames(1);
    EXPECT_FALSE(p.button->activeSelf());
    EXPECT_EQ(p.text->text, "");
    // A click now opens nothing, although the link of A was valid a frame earlier.
    p.view->OnClick();
    EXPECT_TRUE(w.urlOpener.opened.empty());
}

TEST_F(CatalogueChangeTest, BothViewsShareTheCatalogueWithoutLosingRecords) {
    SetCatalogue({Record("A"), Record("B"), Record("C")});
    auto button = MakeView<AppPromotionController>(*w.engine, "button");
    auto panel = MakeView<PanelPromotion>(*w.engine, "panel");
    int changes = 0;
    // Steps one frame at a time, so that a record missing for even a single frame between the two
    // views' changes would be caught.
    for (int frame = 0; frame < kFramesPerChange * 12; ++frame) {
        std::string before[2] = {button.view->appData.name, panel.view->appData.name};
        size_t events = w.analytics.events.size();
        w.Frames(1);
        auto names = w.names();
        // Changes reorder the list, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names, (std::vector<std::string>{"A", "B", "C"})) << "frame " << frame;
        auto& list = w.catalogue().listAppData;
        // The two views differ in type, and the cast to their shared base lets one loop check
        // both. What a view displays must still equal a record in the list.
        for (auto* view :
             {static_cast<PromotionView*>(button.view), static_cast<PromotionView*>(panel.view)})
            ASSERT_NE(std::find(list.begin(), list.end(), view->appData), list.end());
        // Both started together, so they change in the same frame, each to another record.
        if (w.analytics.events.size() == events) continue;
        ASSERT_EQ(w.analytics.events.size(), events + 2);
        EXPECT_NE(button.view->appData.name, before[0]);
        EXPECT_NE(panel.view->appData.name, before[1]);
        ++changes;
    }
    // 12 × 1802 = 21624 frames hold twelve changes, and a thirteenth would need at least 23400.
    EXPECT_EQ(changes, 12);
}

}  // namespace
