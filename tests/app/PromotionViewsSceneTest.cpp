// The scene part of the promotion: start-up order, the menu button and the delayed panel as a
// player meets them.
#include "app/PromotionViews.h"

#include <gtest/gtest.h>

#include "platform/Drawables.h"
#include "shell/DataManager.h"
#include "tests/services/PromotionWorld.h"

using nlohmann::json;

namespace {

// Runs the promotion views in a small world whose web, database, remote configuration, input and
// link opener are driven by the test. Each test fills the catalogue first, or leaves it empty,
// then calls Build and lets frames pass.
struct SceneTest : ::testing::Test {
    PromotionWorld w;
    json list = json::array({App("Alpha"), App("Beta")});

    // The pictures are served before any view exists, so a view can load one from its first frame.
    SceneTest() { ServePictures(w.web, list); }
    // Not part of the constructor, because what the catalogue holds when the views are created is
    // what the tests vary.
    void Build() {
        w.engine->Instantiate({"Canvas", [](SceneObject& canvas) {
                                   AddPromotionViews(canvas.AddChild("panelMainMenu"), canvas);
                               }});
    }
    // False for a missing object too, and for an active one under an inactive parent.
    bool Shown(const std::string& name) {
        SceneObject* o = w.engine->FindObject(name);
        return o && o->activeInHierarchy();
    }
    void Click(const std::string& name) {
        w.input.clicks = {name};
        w.Frames(1);
    }
};

TEST_F(SceneTest, StartUpFillsTheCatalogueBeforeTheViewsAndKeepsListening) {
    // Stored before StartPromotion, which reads it as the cached copy.
    DataManager::AppPromotionData(list.dump());
    StartPromotion();
    EXPECT_EQ(w.names(), (std::vector<std::string>{"Alpha", "Beta"})) << "from the cached copy";
    Build();
    w.Frames(2);
    EXPECT_FALSE(w.analytics.events.empty()) << "the views had records at creation";
    // The database feed and the remote fetch were both started.
    w.database.Send(json::array({App("Gamma")}).dump());
    // A list from the feed replaces the old one; Alpha and Beta are gone.
    EXPECT_EQ(w.names(), std::vector<std::string>{"Gamma"});
    w.remoteConfig.served = {{"ShowCross", FakeRemoteConfig::Text("1", 1, 1)}};
    w.remoteConfig.FinishFetches();
    w.Frames(2);
    EXPECT_EQ(DataManager::ShowCross(), 1);
}

TEST_F(SceneTest, MenuButtonWaitsForTheSwitchAndOpensTheApp) {
    w.catalogue().ConvertDataToAppData(list.dump());
    DataManager::ShowCross(1);
    Build();
    w.Frames(2);
    ASSERT_TRUE(Shown("buttonAppPromotion"));
    // Either app may be on the button, so its name is read rather than assumed.
    std::string name = w.engine->FindObject("textNameAppPromotion")->Get<UIText>()->text;
    Click("buttonAppPromotion");
    EXPECT_EQ(w.urlOpener.opened, std::vector<std::string>{"https://store.example/" + name});
}

TEST_F(SceneTest, PanelAppearsAfterItsDelayWithAPictureAndCloses) {
    w.catalogue().ConvertDataToAppData(list.dump());
    Build();
    // 300 frames, five seconds at sixty a second, are not quite enough; three more are.
    w.Frames(5 * 60);
    EXPECT_FALSE(Shown("panelPromotion"));
    w.Frames(3);
    ASSERT_TRUE(Shown("panelPromotionContent"));
    EXPECT_TRUE(w.engine->FindObject("imagePromotion")->Get<RawImage>()->texture);
    Click("ButtonClosePromotion");
    EXPECT_FALSE(Shown("panelPromotion"));
    w.Frames(60 * 60);
    EXPECT_FALSE(Shown("panelPromotion")) << "shown once only";
}

TEST_F(SceneTest, PanelWithNothingToShowStaysOutOfTheWay) {
    Build();
    // Past the delay, so an empty catalogue is what keeps the panel away.
    w.Frames(6 * 60);
    EXPECT_FALSE(Shown("panelPromotionContent"));
    EXPECT_FALSE(Shown("buttonAppPromotion"));
}

}  // namespace
