// The desktop realtime database against a local event stream: the root rebuilt from put and
// patch, errors as database errors, reconnection, and delivery on the main thread.
#include "platform/desktop/EventStreamDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/platform/desktop/LocalServer.h"

namespace {

// Runs the realtime database against an HTTP server on the same machine that plays scripted event
// streams. StreamServer gives each connection its Script, whose chunks are built with Event and
// Put. DatabaseTest subscribes a listener that sorts what arrives into values and errors, and the
// tests pump the database on the main thread until a condition holds. The server's own threads
// read the scripts, so m guards them against a test that replaces them.
std::string Event(const std::string& name, const std::string& data) {
    return "event: " + name + "\ndata: " + data + "\n\n";
}
// The data goes in as raw JSON, so a text needs its own quotes and null stays a bare null:
// Put("/0/id", "null") sends {"path":"/0/id","data":null}.
std::string Put(const std::string& path, const std::string& data) {
    return Event("put", "{\"path\":\"" + path + "\",\"data\":" + data + "}");
}

// Each connection gets the next script: its chunks, then either the end of the stream or
// comments every 50 ms until the server stops.
struct StreamServer {
    struct Script {
        std::vector<std::string> chunks;
        bool close = false;
        int status = 200;
    };
    LocalServer http;
    std::mutex m;
    std::vector<Script> scripts;
    // Atomic because tests read it without the lock while the server's threads count up.
    std::atomic<int> connections{0};

    StreamServer() {
        http.server.Get("/db", [this](auto& req, auto& res) {
            Script script;
            {
                std::lock_guard lock(m);
                int n = connections++;
                // The last script repeats once the list is used up: with three scripts the fifth
                // connection has n = 4 and gets index 2. The script is copied under the lock, so
                // replacing the list doesn't disturb a stream already running.
                script =
                    scripts.empty() ? Script{} : scripts[std::min<size_t>(n, scripts.size() - 1)];
            }
            // A client that doesn't ask for an event stream gets an error status, so tests that
            // wait for values fail.
            if (req.get_header_value("Accept") != "text/event-stream") script.status = 406;
            res.status = script.status;
            if (script.status != 200) return res.set_content("no", "text/plain");
            res.set_chunked_content_provider(
                "text/event-stream", [this, script](size_t offset, httplib::DataSink& sink) {
                    // The provider is called again and again for one response, and offset is the
                    // number of bytes sent so far. Only the first call sees 0, which keeps the
                    // chunks from going out twice.
                    if (offset == 0) {
                        for (auto& chunk : script.chunks)
                            if (!sink.write(chunk.data(), chunk.size())) return false;
                        if (script.close) {
                            sink.done();
                            return true;
                        }
                    }
                    // A false from either side ends the stream; otherwise the two bytes are a
                    // comment line, which keeps the connection from counting as silent.
                    return http.Pause(std::chrono::milliseconds(50)) && sink.write(":\n", 2);
                });
        });
        // Headers, then nothing at all.
        http.server.Get("/quiet", [this](auto&, auto& res) {
            res.set_chunked_content_provider("text/event-stream", [this](size_t, auto&) {
                return http.Pause(std::chrono::milliseconds(50));
            });
        });
        http.Start();
    }
};

struct DatabaseTest : ::testing::Test {
    StreamServer server;
    DatabaseLimits limits = [] {
        DatabaseLimits l;
        l.minRetryMs = 20;
        l.defaultRetryMs = 50;
        // Far above the 50 ms between comments, so a script that stays open is not taken for a
        // silent one; only /quiet runs into this limit.
        l.silenceSeconds = 1;
        l.maxEventBytes = 4096;
        return l;
    }();
    // Declared after server and so destroyed before it: the client goes before the server it talks
    // to.
    std::unique_ptr<EventStreamDatabase> db;
    std::vector<std::string> values, errors;
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMainThread = false;

    // A second call builds the new database and then destroys the old one along with its listener,
    // so one test can go through several streams.
    void Subscribe(const std::string& url) {
        db = std::make_unique<EventStreamDatabase>(url, limits);
        db->RootReference().AddValueChanged([this](auto&, const ValueChangedEventArgs& args) {
            offMainThread |= std::this_thread::get_id() != mainThread;
            if (args.databaseError)
                errors.push_back(args.databaseError->Message);
            else
                values.push_back(args.Snapshot.GetRawJsonValue());
        });
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return RunUntil([this] { db->Pump(); }, done);
    }
    bool HasError(const std::string& part) {
        for (auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DatabaseTest, PutAndPatchRebuildTheRoot) {
    // The patch sets score to 5 and adds an id but keeps the name, the keep-alive changes nothing,
    // the put to /1 appends a second entry, and the null at /0/id removes the id again.
    server.scripts = {
        {{Put("/", R"([{"name":"A","score":1}])"),
          Event("patch", R"({"path":"/0","data":{"score":5,"id":"a"}})"),
          Event("keep-alive", "null"), Put("/1", R"({"name":"B"})"), Put("/0/id", "null")}}};
    Subscribe(server.http.Url("/db"));
    // Waits for the final root only, since how many steps in between are handed out depends on
    // timing.
    ASSERT_TRUE(PumpUntil([&] {
        return !values.empty() && values.back() == R"([{"name":"A","score":5},{"name":"B"}])";
    })) << (values.empty() ? "nothing" : values.back());
    EXPECT_FALSE(offMainThread);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DatabaseTest, StreamThatDropsReconnectsWithTheServersDelay) {
    // Each script closes its stream after one put, so reaching round 2 takes two reconnections.
    // The delay of 30 ms lies above the minimum of 20 set in limits.
    for (int i = 0; i < 3; ++i)
        server.scripts.push_back(
            {{"retry: 30\n\n", Put("/", "{\"round\":" + std::to_string(i) + "}")}, true});
    Subscribe(server.http.Url("/db"));
    ASSERT_TRUE(PumpUntil([&] { return !values.empty() && values.back() == R"({"round":2})"; }));
    EXPECT_TRUE(HasError("closed by the server"));
    // The last script repeats: an unchanged root is not handed out again.
    int before = server.connections;
    ASSERT_TRUE(PumpUntil([&] { return server.connections > before + 2; }));
    EXPECT_EQ(values.back(), R"({"round":2})");
    EXPECT_EQ(std::count(values.begin(), values.end(), R"({"round":2})"), 1);
}

TEST_F(DatabaseTest, ServerSideEndsReachTheListenerAsErrors) {
    struct Case {
        const char* what;
        StreamServer::Script script;
        const char* error;
        const char* path = "/db";
    };
    const Case cases[] = {
        {"cancel", {{Event("cancel", "\"Permission denied\"")}}, "Permission denied"},
        {"auth revoked", {{Event("auth_revoked", "\"expired\"")}}, "revoked"},
        {"server error", {{}, false, 500}, "HTTP 500"},
        {"malformed put", {{Event("put", "{\"path\": 3}")}}, "malformed put"},
        {"data not JSON", {{Event("patch", "{{{")}}, "malformed patch"},
        {"event too large", {{Put("/", "\"" + std::string(5000, 'x') + "\"")}}, "larger than"},
        {"silence", {}, "no data", "/quiet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        values.clear();
        {
            // The database of the previous case still exists and may be reconnecting while its
            // script is swapped. The other tests set the scripts before they subscribe and need no
            // lock.
            std::lock_guard lock(server.m);
            server.scripts = {c.script};
        }
        Subscribe(server.http.Url(c.path));
        ASSERT_TRUE(PumpUntil([&] { return HasError(c.error); }))
            << (errors.empty() ? "no error" : errors.back());
        // A stream that fails must not hand out a value beside its error, not even an empty root.
        EXPECT_TRUE(values.empty());
    }
}

TEST_F(DatabaseTest, LaterListenerGetsTheCurrentValue) {
    server.scripts = {{{Put("/", "[1,2]")}}};
    Subscribe(server.http.Url("/db"));
    ASSERT_TRUE(PumpUntil([&] { return !values.empty(); }));
    std::vector<std::string> late;
    db->RootReference().AddValueChanged([&](auto&, const ValueChangedEventArgs& args) {
        late.push_back(args.Snapshot.GetRawJsonValue());
    });
    EXPECT_TRUE(late.empty()) << "never from inside the call";
    ASSERT_TRUE(PumpUntil([&] { return !late.empty(); }));
    EXPECT_EQ(late, std::vector<std::string>{"[1,2]"});
    // The late listener's first value must not make the earlier listener hear the same value
    // again.
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(DatabaseTest, NoAddressSubscribesNothing) {
    Subscribe("");
    for (int i = 0; i < 50; ++i)
        db->Pump();
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
