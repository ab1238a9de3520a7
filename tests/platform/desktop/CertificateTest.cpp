// Certificates over https against a loopback server whose authority the test makes: the remote
// configuration, a catalogue picture and the database stream refuse an unknown authority, an
// expired certificate and another host's name, and trust the authority only when told to.
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/SdlPictureCodec.h"
#include "tests/platform/desktop/LocalServer.h"
#include "tests/platform/desktop/TestAuthority.h"
#include "tests/support/LinkedDesktopNetwork.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TinyJpeg.h"

namespace {

// In seconds, the unit of the validity times passed to Issue.
constexpr long kDay = 24 * 60 * 60;

// What one client made of one server, reduced to a form that all three clients can be compared in.
struct Outcome {
    bool accepted = false;
    std::string why;  // what the client logged or reported when it refused
};

// world must stay the first member, because data and authority take their paths from its folder.
struct CertificateTest : ::testing::Test {
    TestWorld world;
    SdlPictureCodec codec;
    std::filesystem::path data = world.dir.path / "data";
    TestAuthority authority{world.dir.path};

    CertificateTest() { std::filesystem::create_directories(data); }

    // The clients make progress only while frames run, so waiting means running frames. A time-out
    // fails the test but returns from this helper alone, and the caller goes on.
    void Frames(const std::function<bool()>& done) {
        ASSERT_TRUE(RunUntil([this] { world.Frames(1); }, done));
    }

    // Each client once against a server showing `issued`, through the desktop bundle.
    std::vector<Outcome> Clients(const TestAuthority::Issued& issued, const std::string& caFile) {
        // Declared before the network so that it is destroyed after it: the clients go away while
        // their server still exists.
        LocalHttpsServer https(issued.certFile.string(), issued.keyFile.string());
        https.server.Get("/config", [](auto&, auto& res) {
            res.set_content(R"({"ShowCross": 1})", "application/json");
        });
        https.server.Get("/a.jpg", [](auto&, auto& res) {
            res.set_content(std::string(kTinyJpeg.begin(), kTinyJpeg.end()), "image/jpeg");
        });
        https.server.Get("/db", [&https](auto&, auto& res) {
            res.set_chunked_content_provider(
                "text/event-stream", [&https](size_t offset, auto& sink) {
                    // The first chunk sets the root of the database to [1], the value the listener
                    // checks for. After that a comment line every 50 ms keeps the stream open
                    // without changing data, until Pause returns false.
                    std::string put = "event: put\ndata: {\"path\":\"/\",\"data\":[1]}\n\n";
                    if (offset == 0) return sink.write(put.data(), put.size());
                    return https.Pause(std::chrono::milliseconds(50)) && sink.write(":\n", 2);
                });
        });
        https.Start();
        auto network = MakeDesktopNetwork(https.Url("/config"), https.Url("/db"), data,
                                          *world.engine, codec, caFile);
        // The order is remote configuration, picture, database, and must match the clients array
        // in the test below.
        std::vector<Outcome> out(3);

        // Empties the log first, so the lines gathered after the fetch belong to this fetch alone.
        world.log.TakeLines();
        auto task = network->remoteConfig.FetchAsync(std::chrono::seconds(0));
        Frames([&] { return task->IsCompleted(); });
        out[0].accepted = network->remoteConfig.lastFetchStatus() == LastFetchStatus::Success;
        // The reason for a refused fetch is read from the log, with its lines joined into one text
        // to search. The other two clients hand over their error directly.
        for (auto& line : world.log.TakeLines())
            out[0].why += line;

        auto picture = world.engine->services.web->GetTexture(https.Url("/a.jpg"));
        Frames([&] { return picture->isDone(); });
        out[1] = {picture->texture() != nullptr, picture->error()};

        std::optional<ValueChangedEventArgs> first;
        world.engine->services.database->RootReference().AddValueChanged(
            [&](auto&, const ValueChangedEventArgs& args) {
                // A listener can be called more than once; the first answer, value or error, is
                // the one judged.
                if (!first) first = args;
            });
        Frames([&] { return first.has_value(); });
        // Having no error is not enough: the value the server sent must have arrived as well.
        out[2] = {!first->databaseError && first->Snapshot.GetRawJsonValue() == "[1]",
                  first->databaseError ? first->databaseError->Message : ""};
        return out;
    }
};

TEST_F(CertificateTest, OnlyAValidCertificateFromATrustedAuthorityIsAccepted) {
    struct Case {
        const char* what;
        TestAuthority::Issued issued;
        bool trustAuthority;
        const char* refusal;  // null when every client is accepted
    };
    // The last two arguments are the start and end of validity relative to now. This one began an
    // hour ago and ends in a day, while the expired one ran from two days ago to one day ago. The
    // third is valid in time but names a host other than the loopback address.
    const auto good = authority.Issue("good", "IP:127.0.0.1", -3600, kDay);
    const auto expired = authority.Issue("expired", "IP:127.0.0.1", -2 * kDay, -kDay);
    const auto elsewhere = authority.Issue("elsewhere", "DNS:elsewhere.example", -3600, kDay);
    // Without the authority, all three certificates must fail on the issuer, even where the date
    // or the host is wrong too. With it, each remaining fault must be reported by its own reason,
    // so a check that was skipped shows up here.
    const Case cases[] = {
        {"unknown authority", good, false, "local issuer"},
        {"unknown authority, expired", expired, false, "local issuer"},
        {"unknown authority, another host", elsewhere, false, "local issuer"},
        {"trusted authority", good, true, nullptr},
        {"trusted authority, expired", expired, true, "expired"},
        {"trusted authority, another host", elsewhere, true, "host name"},
    };
    const char* clients[] = {"remote configuration", "picture", "database"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The authority's file is handed over only in the trusted cases; otherwise the clients
        // have nothing that vouches for the certificate.
        auto outcomes = Clients(c.issued, c.trustAuthority ? authority.caFile().string() : "");
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(clients[i]);
            EXPECT_EQ(outcomes[i].accepted, c.refusal == nullptr) << outcomes[i].why;
            if (c.refusal) {
                EXPECT_NE(outcomes[i].why.find(c.refusal), std::string::npos) << outcomes[i].why;
            }
        }
    }
}

}  // namespace
