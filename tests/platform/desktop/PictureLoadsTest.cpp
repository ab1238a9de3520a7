// Picture loads against a loopback server: only a few at once whatever is asked for, plain
// loads never queue behind them, dropped ones never reach the server, and the worker that
// decodes them hands results back only at the main thread's pump.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/desktop/CurlWebLoader.h"
#include "platform/desktop/WorkerThread.h"
#include "platform/sdl/SdlPictureCodec.h"
#include "tests/platform/desktop/LocalServer.h"

namespace {

// Drives WorkerThread and CurlWebLoader from the main thread, with RunUntil calling Pump on each
// turn until the expected state is reached. The fixture's server records each picture request and
// holds its answer, so a test can see how many loads overlap and which paths arrive. Handlers run
// on the server's threads while the test body runs on the main one, so the counts, the path list
// and the release flag are touched under the mutex m. Routes are set before the server starts, and
// the loaders get their addresses from http.Url, which needs the bound port.
std::string SmallPng() {
    Picture p;
    p.width = 2;
    p.height = 2;
    // 2 x 2 pixels at four bytes each make 16 bytes, and each channel, alpha included, is 200.
    p.rgba.assign(16, 200);
    auto bytes = SdlPictureCodec().EncodePng(p);
    return {bytes.begin(), bytes.end()};
}

TEST(WorkerThreadTest, JobsRunElsewhereAndCompleteInOrderAtThePump) {
    WorkerThread worker;
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the jobs count here off the main thread; the two vectors are plain because
    // only completions, which belong to the pump, write them.
    std::atomic<int> elsewhere{0};
    std::vector<int> completed;
    std::vector<std::thread::id> completedOn;
    for (int i = 0; i < 3; ++i)
        worker.Post([&, i]() -> WorkerThread::Completion {
            if (std::this_thread::get_id() != main) ++elsewhere;
            return [&, i] {
                completed.push_back(i);
                completedOn.push_back(std::this_thread::get_id());
            };
        });
    EXPECT_TRUE(completed.empty()) << "nothing completes before a pump";
    ASSERT_TRUE(RunUntil([&] { worker.Pump(); }, [&] { return completed.size() == 3; }));
    EXPECT_EQ(elsewhere, 3);
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(completedOn, std::vector<std::thread::id>(3, main));
}

struct PictureLoadsTest : ::testing::Test {
    SdlPictureCodec codec;
    LocalServer http;
    std::string png = SmallPng();
    std::mutex m;
    // Picture handlers waiting right now, and the highest that number has been; both are guarded
    // by m.
    int active = 0, most = 0;
    std::vector<std::string> seen;  // paths, in the order the server got them
    bool release = false;

    PictureLoadsTest() {
        // Every picture answer waits until it is released (or, for /wide, until three run at
        // once or a moment has passed), so loads that are allowed to overlap do.
        http.server.Get(R"(/(\w+)/\d+\.png)", [this](const httplib::Request& req, auto& res) {
            bool wide = req.matches[1] == "wide";
            {
                std::lock_guard lock(m);
                seen.push_back(req.path);
                // The request counts itself before the comparison, so a single load already makes
                // `most` 1.
                most = std::max(most, ++active);
            }
            // With a cap of two loads, three never meet, so each /wide answer takes the full 300
            // ms: eight loads in pairs need about 4 x 300 ms = 1.2 s, far below RunUntil's 15 s.
            auto end = std::chrono::steady_clock::now() +
                       (wide ? std::chrono::milliseconds(300) : std::chrono::milliseconds(10000));
            // Pause comes before the lock is taken, so other handlers and the test can get at the
            // state while this one sleeps. It returns false once the server is stopping, which
            // ends a held answer early.
            while (std::chrono::steady_clock::now() < end &&
                   http.Pause(std::chrono::milliseconds(5))) {
                std::lock_guard lock(m);
                if (wide ? active >= 3 : release) break;
            }
            {
                std::lock_guard lock(m);
                --active;
            }
            res.set_content(png, "image/png");
        });
        http.server.Get("/page", [](auto&, auto& res) { res.set_content("hi", "text/plain"); });
        http.Start();
    }
    void Release() {
        std::lock_guard lock(m);
        release = true;
    }
    size_t Seen() {
        std::lock_guard lock(m);
        return seen.size();
    }
};

TEST_F(PictureLoadsTest, OnlyAFewRunAtOnceAndTheRestWait) {
    WebLimits limits;
    limits.maxPictureLoads = 2;
    CurlWebLoader loader(codec, limits);
    std::vector<std::shared_ptr<WebRequest>> requests;
    // Odd numbers ask for a texture and even ones for a PNG, so the cap is checked over both kinds
    // together.
    for (int i = 0; i < 8; ++i)
        requests.push_back(
            i % 2 ? loader.GetTexture(http.Url("/wide/" + std::to_string(i) + ".png"))
                  : loader.GetTextureAsPng(http.Url("/wide/" + std::to_string(i) + ".png")));
    ASSERT_TRUE(RunUntil([&] { loader.Pump(); },
                         [&] {
                             return std::all_of(requests.begin(), requests.end(),
                                                [](auto& r) { return r->isDone(); });
                         }));
    for (auto& r : requests)
        EXPECT_EQ(r->error(), "") << r->url();
    std::lock_guard lock(m);
    EXPECT_LE(most, 2);
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(PictureLoadsTest, PlainLoadsPassAndDroppedOnesNeverStart) {
    WebLimits limits;
    limits.maxPictureLoads = 1;
    CurlWebLoader loader(codec, limits);
    auto held = loader.GetTexture(http.Url("/held/1.png"));
    auto dropped = loader.GetTexture(http.Url("/held/2.png"));
    auto last = loader.GetTexture(http.Url("/held/3.png"));
    // Wait until the server holds the first picture, so the only place is known to be taken before
    // the plain load is asked for.
    ASSERT_TRUE(RunUntil([&] { loader.Pump(); }, [&] { return Seen() == 1; }));
    auto page = loader.Get(http.Url("/page"));
    ASSERT_TRUE(RunUntil([&] { loader.Pump(); }, [&] { return page->isDone(); }))
        << "a plain load waited behind a picture";
    EXPECT_EQ(page->error(), "");
    // The drop must come before Release: once the first answer is out its place is free, and a
    // second load still wanted would be the next to start.
    dropped.reset();
    Release();
    ASSERT_TRUE(RunUntil([&] { loader.Pump(); }, [&] { return last->isDone(); }));
    EXPECT_EQ(held->error(), "");
    EXPECT_EQ(last->error(), "");
    std::lock_guard lock(m);
    // /page is missing from the list because its handler records nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"/held/1.png", "/held/3.png"}));
}

}  // namespace
