// The desktop web loader against bad servers on the loopback address: every answer ends as an
// error text or a result, nothing is written, and the frame loop never waits on the network.
#include "platform/desktop/CurlWebLoader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>

#include "platform/sdl/SdlPictureCodec.h"
#include "tests/platform/desktop/LocalServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TinyJpeg.h"

namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> Png(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    // Each byte is 128, alpha included. Widening w first makes the whole product a size_t instead
    // of an int.
    p.rgba.assign(size_t(w) * h * 4, 128);
    return SdlPictureCodec().EncodePng(p);
}

// A PNG signature and header declaring 100000 x 100000, and nothing else.
std::string HugeDeclaredPng() {
    // The length is given because the text contains zero bytes, at the first of which the string
    // would otherwise end. It adds up as 8 bytes of signature, 4 of chunk length, 4 of chunk type
    // and 13 of header data, 29 in all.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    // Zeros take the place of the header chunk's checksum, which brings the answer to 33 bytes.
    return s + std::string(4, '\0');
}

// Sets up one loopback server with a path for each kind of good or bad answer, and two loaders to
// ask it. codec and limits stand above the loaders because those are built from them.
struct WebLoaderTest : ::testing::Test {
    TempDir dir;
    WebLimits limits = [] {
        WebLimits l;
        // 65536 bytes, the number the error text must name. It is small enough for the oversized
        // answers to pass it quickly and large enough for the test pictures.
        l.maxBytes = 64 * 1024;
        return l;
    }();
    SdlPictureCodec codec;
    CurlWebLoader loader{codec, limits};
    // Gives up on a stalled answer within a second; only the stall case uses it, since a busy
    // machine can make any answer look slow for a second.
    CurlWebLoader impatient{codec, [] {
                                WebLimits l;
                                // Gives up when fewer than 100 bytes a second arrive for one
                                // second. The stalled path sends a single byte and then pauses for
                                // 20 seconds.
                                l.lowSpeedBytesPerSecond = 100;
                                l.lowSpeedSeconds = 1;
                                return l;
                            }()};
    LocalServer http;
    std::string png, secret;

    WebLoaderTest() {
        png = Text(Png(3, 2));
        secret = (dir.path / "secret.png").string();
        // The temporary stream closes at the end of this statement, so the whole picture is on
        // disk before a test reads it.
        std::ofstream(secret, std::ios::binary) << png;
        auto& s = http.server;
        s.Get("/ok.png", [this](auto&, auto& res) { res.set_content(png, "image/png"); });
        s.Get("/photo.jpg", [](auto&, auto& res) {
            res.set_content(std::string(kTinyJpeg.begin(), kTinyJpeg.end()), "image/jpeg");
        });
        s.Get("/page", [](auto&, auto& res) { res.set_content("<html>hi</html>", "text/html"); });
        // Only a few bytes travel, far below the byte limit, so the refusal has to come from the
        // declared size, before memory for the pixels is taken.
        s.Get("/huge.png",
              [](auto&, auto& res) { res.set_content(HugeDeclaredPng(), "image/png"); });
        s.Get("/500", [](auto&, auto& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        s.Get("/big", [](auto&, auto& res) {
            // 10 MiB, sent with its length known in advance, unlike the endless path below.
            res.set_content(std::string(10 << 20, 'x'), "application/octet-stream");
        });
        s.Get("/endless", [this](auto&, auto& res) {
            // A chunked answer announces no length, so the loader can stop it only by counting
            // what arrives. The stopping flag ends the stream when the server shuts down.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::string block(16 * 1024, 'y');
                return !http.stopping && sink.write(block.data(), block.size());
            });
        });
        s.Get("/cut", [](auto&, auto& res) {
            // Announces 1000 bytes but sends 100, so the client sees the connection close early.
            res.set_content_provider(1000, "image/png",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         std::string part(100, 'z');
                                         sink.write(part.data(), part.size());
                                         return false;  // the connection closes mid-body
                                     });
        });
        s.Get("/stall", [this](auto&, auto& res) {
            res.set_chunked_content_provider(
                "text/plain", [this](size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) return sink.write("a", 1);
                    return http.Pause(std::chrono::seconds(20)) && sink.write("b", 1);
                });
        });
        // The target is a valid picture that loads when asked for directly. If the redirect were
        // followed, the load would succeed and the test would notice.
        s.Get("/to-file", [this](auto&, auto& res) { res.set_redirect("file://" + secret); });
        s.Get("/to-ftp", [](auto&, auto& res) { res.set_redirect("ftp://127.0.0.1/x.png"); });
        s.Get("/to-ok", [](auto&, auto& res) { res.set_redirect("/ok.png"); });
        http.Start();
    }

    // Starts a request and pumps its loader until the request is done; without pumping it would
    // not finish. It checks with EXPECT because an ASSERT cannot leave a function that returns a
    // value.
    std::shared_ptr<WebRequest> Load(const std::string& url, bool picture = true,
                                     CurlWebLoader* via = nullptr) {
        CurlWebLoader& l = via ? *via : loader;
        auto request = picture ? l.GetTexture(url) : l.Get(url);
        EXPECT_TRUE(RunUntil([&] { l.Pump(); }, [&] { return request->isDone(); }))
            << url << " never finished";
        return request;
    }
};

TEST_F(WebLoaderTest, AnswersEndAsResultsOrErrors) {
    struct Case {
        std::string url;
        bool picture;
        std::string error;  // a part of the error text; empty for success
        CurlWebLoader* via = nullptr;
    };
    // Some paths appear twice to isolate one cause. The page is fine as plain data but refused as
    // a picture, and the secret file loads by its own address but not through a redirect.
    const Case cases[] = {
        {http.Url("/ok.png"), true, ""},
        {http.Url("/to-ok"), true, ""},
        {http.Url("/page"), false, ""},
        {FileAddress(secret), true, ""},
        {http.Url("/page"), true, "not a picture"},
        {http.Url("/huge.png"), true, "too large"},
        {http.Url("/500"), false, "HTTP 500"},
        {http.Url("/big"), false, "larger than 65536 bytes"},
        {http.Url("/endless"), false, "larger than 65536 bytes"},
        {http.Url("/cut"), true, "closed"},
        {http.Url("/stall"), false, "too slow", &impatient},
        {http.Url("/to-file"), true, "file"},
        {http.Url("/to-ftp"), true, "ftp"},
        {"ftp://127.0.0.1/x.png", true, "ftp"},
        {FileAddress(dir.path / "missing.png"), true, "missing.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = Load(c.url, c.picture, c.via);
        if (c.error.empty()) {
            EXPECT_EQ(request->error(), "");
            EXPECT_FALSE(request->data().empty());
            // Data is present in both kinds of success, but a texture only when a picture was
            // asked for.
            EXPECT_EQ(request->texture() != nullptr, c.picture);
        } else {
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
            EXPECT_FALSE(request->texture());
        }
    }
}

// A cached picture is read only from a regular file: a planted FIFO would hold the load for
// ever, a device would never end, and a link could lead out of the data folder.
TEST_F(WebLoaderTest, LocalFilesThatAreNotRegularAreRefused) {
    const auto fifo = dir.path / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto link = dir.path / "link.png";
    // The link points to a valid picture, so a refusal can only be due to the link itself.
    std::filesystem::create_symlink(secret, link);
    for (const auto& path : {fifo, link, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(path);
        auto request = Load(FileAddress(path));
        EXPECT_NE(request->error().find("not a regular file"), std::string::npos)
            << request->error();
    }
}

TEST_F(WebLoaderTest, RedirectToALocalFileReadsNothing) {
    auto request = Load(http.Url("/to-file"));
    EXPECT_FALSE(request->error().empty());
    // Beyond the error, no byte of the file may reach the caller.
    EXPECT_TRUE(request->data().empty());
}

TEST_F(WebLoaderTest, JpegDecodesAndEncodesAsPng) {
    auto request = Load(http.Url("/photo.jpg"));
    ASSERT_EQ(request->error(), "");
    ASSERT_TRUE(request->texture());
    EXPECT_EQ(request->texture()->width, 4);
    EXPECT_EQ(request->texture()->height, 3);
    // JPEG is lossy and decoders round differently, so the red channel gets a lower bound instead
    // of an exact value.
    EXPECT_GT(request->texture()->rgba[0], 150) << "red";
    auto asPng = loader.GetTextureAsPng(http.Url("/photo.jpg"));
    ASSERT_TRUE(RunUntil([&] { loader.Pump(); }, [&] { return asPng->isDone(); }));
    ASSERT_EQ(asPng->error(), "");
    // This call delivers encoded bytes in data and no texture, so the result is checked through
    // the picture header: PNG, with the size of the JPEG it came from.
    EXPECT_FALSE(asPng->texture());
    auto header = ReadPictureHeader(asPng->data());
    ASSERT_TRUE(header);
    EXPECT_STREQ(header->type, "PNG");
    EXPECT_EQ(header->width, 4);
    EXPECT_EQ(header->height, 3);
}

TEST_F(WebLoaderTest, FramesGoOnWhileTheServerHoldsItsAnswer) {
    std::mutex m;
    std::condition_variable cv;
    bool arrived = false, release = false;
    // Holds the answer until the test sets release. The 20 second bound lets the server thread go
    // even when the test fails before releasing it.
    http.server.Get("/held", [&](auto&, auto& res) {
        std::unique_lock lock(m);
        arrived = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
        res.set_content(png, "image/png");
    });
    TestWorld world;
    world.engine->AddPump([this] { loader.Pump(); });
    auto request = loader.GetTexture(http.Url("/held"));
    // Waits until the request has reached the server. Otherwise the 30 frames below could pass
    // before the transfer began and prove nothing.
    ASSERT_TRUE(RunUntil([&] { world.Frames(1); },
                         [&] {
                             std::lock_guard lock(m);
                             return arrived;
                         }));
    long before = world.engine->frameCount();
    world.Frames(30);  // would never return if a pump waited for the answer
    EXPECT_EQ(world.engine->frameCount(), before + 30);
    EXPECT_FALSE(request->isDone());
    {
        // The flag changes under the mutex the handler waits with. Without it, the change and the
        // notify could fall between the handler's check and its sleep, and the wake would be lost.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(RunUntil([&] { world.Frames(1); }, [&] { return request->isDone(); }));
    EXPECT_EQ(request->error(), "");
}

// Counts the wakes a loader sends from its threads.
struct Wakes {
    std::mutex m;
    std::condition_variable cv;
    // A running count instead of a flag: a reader compares it with an earlier value, so a wake
    // that came before the wait began is still noticed.
    int count = 0;
    void operator()() {
        std::lock_guard lock(m);
        ++count;
        cv.notify_all();
    }
    int Now() {
        std::lock_guard lock(m);
        return count;
    }
    // True when a wake past `seen` came within the bound.
    bool After(int seen) {
        std::unique_lock lock(m);
        // Returns at once when the count has already passed seen, and gives up after 10 seconds.
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return count > seen; });
    }
};

// The desktop loop sleeps while a transfer waits on the network: nothing is due until curl's
// own time-out, and the answer, then its decoded picture, each wake it.
TEST_F(WebLoaderTest, ALoopThatSleepsIsWokenByTheAnswerAndThePicture) {
    std::mutex m;
    std::condition_variable cv;
    bool arrived = false, release = false;
    http.server.Get("/held", [&](auto&, auto& res) {
        std::unique_lock lock(m);
        arrived = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
        res.set_content(png, "image/png");
    });
    Wakes wakes;
    // The lambda refers to the counter instead of copying it, as a mutex cannot be copied. The
    // counter is declared first and so outlives the loader that calls it.
    CurlWebLoader woken{codec, limits, "", [&] { wakes(); }};
    auto request = woken.GetTexture(http.Url("/held"));
    // Zero tells the loop to pump without sleeping, since only a pump starts the queued request.
    EXPECT_EQ(woken.SecondsUntilDue(), 0) << "not started yet";
    ASSERT_TRUE(RunUntil([&] { woken.Pump(); },
                         [&] {
                             std::lock_guard lock(m);
                             return arrived;
                         }));
    woken.Pump();
    EXPECT_GT(woken.SecondsUntilDue(), 0) << "waiting on the answer, nothing to poll";
    // Read before the answer is released, so the wake that the answer causes counts as new.
    int seen = wakes.Now();
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // As the loop does: a pump for each wake, until the picture is in.
    for (int i = 0; i < 20 && !request->isDone(); ++i) {
        ASSERT_TRUE(wakes.After(seen)) << "no wake came";
        // Read before the pump, so a wake that arrives during the pump still counts in the next
        // round. In the other order it would be taken as seen, and the loop would wait for one
        // that never comes.
        seen = wakes.Now();
        woken.Pump();
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "");
    EXPECT_TRUE(request->texture());
    // With no request left nothing is due, and the loop may sleep without a time limit.
    EXPECT_EQ(woken.SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

TEST_F(WebLoaderTest, AddressesForTheLogLoseTheirCredentials) {
    // User name, password, query and fragment are all dropped, since each can carry a secret. The
    // next case keeps its @, because that one stands in the path and not before the host.
    EXPECT_EQ(AddressForLog("https://user:pw@db.example/root.json?auth=TOKEN#x"),
              "https://db.example/root.json");
    EXPECT_EQ(AddressForLog("https://img.example/a@2x.png?sig=1"), "https://img.example/a@2x.png");
    // The space becomes %20 and the # becomes %23, as a bare # would start a fragment and cut the
    // file name short. Slashes stay.
    EXPECT_EQ(FileAddress("/data/my apps/a#1.png"), "file:///data/my%20apps/a%231.png");
}

}  // namespace
