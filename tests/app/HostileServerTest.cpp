// A hostile server on the loopback address, each stream bounded in count: a root that grows past
// its cap, a server that hangs up after every event, and ids that are not file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <regex>

#include <nlohmann/json.hpp>

#include "app/PromotionViews.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "services/GetAppPromotion.h"
#include "tests/platform/desktop/LocalServer.h"
#include "tests/support/LinkedDesktopNetwork.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TinyJpeg.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Event(const std::string& name, const json& path, const json& data) {
    return "event: " + name + "\ndata: " + json{{"path", path}, {"data", data}}.dump() + "\n\n";
}
std::string Put(const std::string& path, const json& data) {
    return Event("put", path, data);
}

// Every connection to "/db" gets the events of each released step in turn, then comments every
// 20 ms until the server stops, or the end of the stream once all steps are out when `close` is
// set. A test releases a step when it has seen the last one arrive, so how the stream is cut
// into reads never changes what the client sees.
struct HostileServer {
    LocalServer http;
    std::mutex m;
    std::vector<std::vector<std::string>> steps;
    bool close = false;
    std::atomic<size_t> released{1};

    HostileServer() {
        http.server.Get("/db", [this](auto&, auto& res) {
            std::lock_guard lock(m);
            auto sent = std::make_shared<size_t>(0);
            res.set_chunked_content_provider(
                "text/event-stream",
                [this, sent, steps = steps, close = close](size_t, httplib::DataSink& sink) {
                    for (; *sent < steps.size() && *sent < released; ++*sent)
                        for (auto& e : steps[*sent])
                            if (!sink.write(e.data(), e.size())) return false;
                    if (close && *sent == steps.size()) {
                        sink.done();
                        return true;
                    }
                    return http.Pause(std::chrono::milliseconds(20)) && sink.write(":\n", 2);
                });
        });
        http.server.Get("/a.jpg", [](auto&, auto& res) {
            res.set_content(std::string(kTinyJpeg.begin(), kTinyJpeg.end()), "image/jpeg");
        });
        http.Start();
    }
};

struct HostileStreamTest : ::testing::Test {
    HostileServer server;
    DatabaseLimits limits = [] {
        DatabaseLimits l;
        l.minRetryMs = 20;
        l.maxRetryMs = 1000;
        l.maxEventBytes = size_t{1} << 20;
        l.maxRootBytes = 64 * 1024;
        return l;
    }();
    std::unique_ptr<EventStreamDatabase> db;
    std::vector<std::string> values, errors;

    void Subscribe() {
        db = std::make_unique<EventStreamDatabase>(server.http.Url("/db"), limits);
        db->RootReference().AddValueChanged([this](auto&, const ValueChangedEventArgs& args) {
            if (args.databaseError)
                errors.push_back(args.databaseError->Message);
            else
                values.push_back(args.Snapshot.GetRawJsonValue());
        });
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return RunUntil([this] { db->Pump(); }, done);
    }
    size_t Count(const std::string& part) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](auto& e) { return e.find(part) != std::string::npos; });
    }
};

TEST_F(HostileStreamTest, RootOverTheCapIsRefusedAndTheLastGoodOneKept) {
    const std::string block(4 * 1024, 'x');
    std::vector<std::string> growing;
    for (int i = 0; i < 48; ++i)  // three times the cap, each put valid on its own
        growing.push_back(Put("/k" + std::to_string(i), block));
    const json list = std::vector<int>(12 * 1024, 7);  // five times as long keyed by position
    json listWith8 = list;
    listWith8[0] = 8;
    // A step's events, and then either the root the listener gets or "refused".
    struct Step {
        std::vector<std::string> events;
        std::string then;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool oneLine = true;  // refusals in a row give one line; here none is accepted between
    };
    const std::vector<std::string> tooLarge(8, Put("/", std::string(100 * 1024, 'y')));
    const Case cases[] = {
        {"puts at ever new paths",
         {{growing, "refused"}, {{Put("/", {{"end", 1}})}, R"({"end":1})"}},
         false},
        {"whole roots too large, then a patch",
         {{{Put("/", {{"a", 1}})}, R"({"a":1})"},
          {tooLarge, "refused"},
          {{Event("patch", "/", {{"b", 2}})}, R"({"a":1,"b":2})"}}},
        {"a list made an object past the cap",
         {{{Put("/", list)}, list.dump()},
          {{Put("/x", 1)}, "refused"},
          {{Put("/0", 8)}, listWith8.dump()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        values.clear();
        errors.clear();
        {
            std::lock_guard lock(server.m);
            server.steps.clear();
            for (auto& step : c.steps)
                server.steps.push_back(step.events);
        }
        server.released = 1;
        Subscribe();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const std::string& then = c.steps[i].then;
            if (then == "refused") {
                ASSERT_TRUE(PumpUntil([&] { return Count("refused") > 0; }));
            } else {
                ASSERT_TRUE(PumpUntil([&] { return !values.empty() && values.back() == then; }))
                    << (values.empty() ? "nothing" : values.back().substr(0, 80));
            }
            ++server.released;
        }
        for (auto& v : values)
            EXPECT_LE(v.size(), limits.maxRootBytes);
        if (c.oneLine) {
            EXPECT_EQ(Count("refused"), 1u);
        }
    }
}

TEST_F(HostileStreamTest, ServerThatHangsUpAfterEveryEventIsTriedLessAndLessOften) {
    server.steps = {{"retry: 0\n\n", Put("/", {{"n", 1}})}};
    server.close = true;
    Subscribe();
    ASSERT_TRUE(PumpUntil([&] { return Count("connection lost") >= 7; }));
    std::vector<int> delays;
    std::smatch match;
    for (auto& e : errors)
        if (std::regex_search(e, match, std::regex("next try in ([0-9]+) ms")))
            delays.push_back(std::stoi(match[1]));
    EXPECT_EQ(delays, (std::vector<int>{20, 40, 80, 160, 320, 640, 1000}));
    EXPECT_EQ(values, std::vector<std::string>{R"({"n":1})"});
}

TEST(HostileCatalogueTest, IdsWithControlCharactersNameNoFile) {
    HostileServer server;
    TestWorld world;
    SdlPictureCodec codec;
    fs::path data = world.dir.path / "data";
    fs::create_directories(data);
    json catalogue = json::array();
    for (std::string id : {"alpha", "new\nline", "tab\there", "bell\a", "del\x7f", "esc\x1b[2J"})
        catalogue.push_back({{"name", id},
                             {"link", "https://store.example/" + id},
                             {"image", server.http.Url("/a.jpg")},
                             {"id", id},
                             {"package", "com.example." + id},
                             {"score", 1}});
    server.steps = {{Put("/", catalogue)}};
    auto network = MakeDesktopNetwork("", server.http.Url("/db"), data, *world.engine, codec);
    StartPromotion();
    ASSERT_TRUE(RunUntil([&] { world.Frames(1); },
                         [&] { return GetAppPromotion::Instance()->listAppData.size() == 6; }));
    ASSERT_TRUE(RunUntil([&] { world.Frames(1); },
                         [&] { return fs::exists(data / "Apps" / "alpha.png"); }));
    world.Frames(30);  // every download has had its chance
    std::vector<std::string> files;
    for (auto& entry : fs::directory_iterator(data / "Apps"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"alpha.png"});
}

}  // namespace
