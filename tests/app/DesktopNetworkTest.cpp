// The promotion over the real desktop clients and a local server: remote configuration, the
// catalogue with bad ids and bad icons, the database feed, and a cached icon with the server
// gone. Only the icon cache and the clients' own files may appear in the data folder.
#include "platform/sdl/SdlPictureCodec.h"
#include "tests/support/LinkedDesktopNetwork.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/PromotionViews.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "services/AppPromotionController.h"
#include "services/GetAppPromotion.h"
#include "shell/DataManager.h"
#include "tests/platform/desktop/LocalServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TinyJpeg.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the promotion from a local HTTP server through the desktop clients to the icon files and
// the view. Each test builds a network from the fixture's addresses, calls StartPromotion and then
// runs frames until an effect shows, since the downloads finish at no fixed frame. The fixture's
// catalogue mixes one good entry with five whose id or picture must leave no icon behind.
// DataManager, the log and the files on disk are then checked for what arrived. Tests that need
// the service gone destroy the server midway.
json App(const std::string& name, const std::string& id, const std::string& image) {
    return {{"name", name}, {"link", "https://store.example/" + name}, {"image", image},
            {"id", id},     {"package", "com.example." + name},        {"score", 1}};
}

// Lists regular files only, so empty folders go unnoticed. Paths use forward slashes and are
// sorted, because directory iteration has no fixed order and the callers compare whole lists.
std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            out.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

struct NetworkTest : ::testing::Test {
    TestWorld world;
    SdlPictureCodec codec;
    // Built from world.dir, so world has to be declared before it.
    fs::path data = world.dir.path / "data";
    // Held by pointer so that a test can reset it to take the server away while the app runs on.
    std::unique_ptr<LocalServer> http = std::make_unique<LocalServer>();
    json catalogue;

    NetworkTest() {
        fs::create_directories(data);
        auto& s = http->server;
        s.Get("/a.jpg", [](auto&, auto& res) {
            res.set_content(std::string(kTinyJpeg.begin(), kTinyJpeg.end()), "image/jpeg");
        });
        s.Get("/page", [](auto&, auto& res) { res.set_content("<html/>", "text/html"); });
        s.Get("/500", [](auto&, auto& res) { res.status = 500; });
        // The catalogue is read when a request comes in, so filling it after this route is set up
        // is early enough. It travels as a string of JSON inside the JSON configuration, hence the
        // two dumps.
        s.Get("/config", [this](auto&, auto& res) {
            json config = {{"ShowCross", 1}, {"AppPromotion", catalogue.dump()}};
            res.set_content(config.dump(), "application/json");
        });
        http->Start();
        // Only Alpha is good. Two ids contain path separators, one address answers with HTML, one
        // with status 500, and the last points at a local file instead of the server.
        catalogue = json::array(
            {App("Alpha", "alpha", http->Url("/a.jpg")), App("Up", "../x", http->Url("/a.jpg")),
             App("Slash", "a/b", http->Url("/a.jpg")), App("Page", "page", http->Url("/page")),
             App("Broken", "broken", http->Url("/500")),
             App("Local", "local", FileAddress(data / "remote_config.json"))});
    }
    void Frames(const std::function<bool()>& done) {
        // ASSERT_TRUE returns from this helper only; a wait that fails is recorded, and the
        // calling test carries on.
        ASSERT_TRUE(RunUntil([this] { world.Frames(1); }, done));
    }
};

TEST_F(NetworkTest, RemoteCatalogueFillsOnlyTheIconCache) {
    auto network = MakeDesktopNetwork(http->Url("/config"), "", data, *world.engine, codec);
    StartPromotion();
    // All six entries are listed, bad ones included; they are told apart only when icons are
    // stored.
    Frames([&] { return GetAppPromotion::Instance()->listAppData.size() == 6; });
    EXPECT_EQ(DataManager::ShowCross(), 1);
    // Every icon download has had its chance once the good one is in.
    Frames([&] { return fs::exists(data / "Apps" / "alpha.png"); });
    world.Frames(30);
    // Looks at the whole temporary folder, not just data, so a file written outside Apps through
    // an id such as "../x" would show up here. Capitals sort before small letters, which puts Apps
    // ahead of remote_config.
    EXPECT_EQ(FilesUnder(world.dir.path),
              (std::vector<std::string>{"app_promotion.json", "data/Apps/alpha.png",
                                        "data/remote_config.json", "data/remote_config_active.json",
                                        "prefs.json"}));
    std::string error;
    std::ifstream in(data / "Apps" / "alpha.png", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto header = ReadPictureHeader(bytes);
    ASSERT_TRUE(header);
    // The server sent a JPEG, so a PNG here means the picture was decoded and written anew, not
    // saved as received.
    EXPECT_STREQ(header->type, "PNG");
    EXPECT_EQ(header->width, 4);
}

TEST_F(NetworkTest, CachedIconIsShownWithTheServerGone) {
    auto network = MakeDesktopNetwork(http->Url("/config"), "", data, *world.engine, codec);
    StartPromotion();
    Frames([&] { return fs::exists(data / "Apps" / "alpha.png"); });
    http.reset();
    // The entry keeps the id alpha but has an address where no picture is served, so the icon can
    // only come from alpha.png on disk.
    GetAppPromotion::Instance()->listAppData = {
        AppPromotionData("alpha", "Alpha", "com.example.Alpha", "http://127.0.0.1:1/a.jpg", "",
                         "https://store.example/Alpha", 1)};
    AppPromotionController* view = nullptr;
    SceneObject* button = nullptr;
    world.engine->Instantiate({"view", [&](SceneObject& o) {
                                   view = &o.Add<AppPromotionController>();
                                   button = &o.AddChild("button");
                                   view->button = button;
                                   view->icon = &button->AddChild("icon").Add<RawImage>();
                                   // The button starts hidden, so the wait below ends only when
                                   // the controller itself has switched it on.
                                   button->SetActive(false);
                               }});
    Frames([&] { return button->activeSelf(); });
    EXPECT_EQ(view->icon->texture->width, 4);
}

TEST_F(NetworkTest, PromotionSwitchHoldsAtALaterStartWithTheServiceGone) {
    const std::string url = http->Url("/config");
    {
        // The inner scope ends this network before the second is made, as when the app is closed
        // and started again.
        auto network = MakeDesktopNetwork(url, "", data, *world.engine, codec);
        StartPromotion();
        Frames([&] { return fs::exists(data / "Apps" / "alpha.png"); });
        world.Frames(30);
    }
    ASSERT_EQ(DataManager::ShowCross(), 1);
    http.reset();
    // Fetched over an hour ago: too old to answer the next fetch.
    json cache = json::parse(std::ifstream(data / "remote_config.json"));
    // Moves the stored time back by 7,200,000 ms, two hours, which is past the one-hour limit.
    cache["time"] = cache["time"].get<int64_t>() - 2 * 60 * 60 * 1000;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next network is made.
    std::ofstream(data / "remote_config.json") << cache.dump();
    // Drops the first start's lines, so that the completion message awaited below belongs to the
    // second start.
    world.log.TakeLines();
    auto network = MakeDesktopNetwork(url, "", data, *world.engine, codec);
    StartPromotion();
    std::vector<std::string> lines;
    Frames([&] {
        for (auto& line : world.log.TakeLines())
            lines.push_back(line);
        return std::find(lines.begin(), lines.end(), "<color=green>Fetch Completed</color>") !=
               lines.end();
    });
    world.Frames(2);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Active"), lines.end());
    // With the server gone, the 1 can only come from what the first start left on disk.
    EXPECT_EQ(DataManager::ShowCross(), 1);
}

TEST_F(NetworkTest, NoAddressesMeanNoNetworkAndCleanFallbacks) {
    // Stored as 1 first, so the 0 expected below shows that the start changed it and is not just a
    // default.
    DataManager::ShowCross(1);
    auto network = MakeDesktopNetwork("", "", data, *world.engine, codec);
    StartPromotion();
    world.Frames(10);
    EXPECT_EQ(DataManager::ShowCross(), 0);
    auto lines = world.log.TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NO Key:AppPromotion"), lines.end());
    EXPECT_EQ(FilesUnder(data), std::vector<std::string>{});
}

TEST_F(NetworkTest, DatabaseFeedReachesTheCatalogue) {
    http->server.Get("/db", [this](auto&, auto& res) {
        res.set_chunked_content_provider("text/event-stream", [this](size_t offset, auto& sink) {
            // The provider is called again and again with the count of bytes sent so far, so
            // offset 0 marks the first call and the put goes out once per connection.
            if (offset == 0) {
                json put = {{"path", "/"}, {"data", json::array({catalogue[0]})}};
                std::string event = "event: put\ndata: " + put.dump() + "\n\n";
                return sink.write(event.data(), event.size());
            }
            // A line starting with a colon is a comment in an event stream: it keeps the
            // connection busy without giving the client an event. A false result ends the stream.
            return http->Pause(std::chrono::milliseconds(50)) && sink.write(":\n", 2);
        });
    });
    auto network = MakeDesktopNetwork("", http->Url("/db"), data, *world.engine, codec);
    StartPromotion();
    Frames([&] { return GetAppPromotion::Instance()->listAppData.size() == 1; });
    // The JSON library keeps object keys sorted, so the stored text can be compared with a fresh
    // dump of the same entry.
    EXPECT_EQ(DataManager::AppPromotionData(), json::array({catalogue[0]}).dump());
}

}  // namespace
