// The desktop's online services in one bundle, put into the engine's services and pumped from
// its frame loop: web loader, remote configuration, realtime database, analytics file and
// installed-app check. The web loader and the database need the network libraries, so they are
// started (the network module loaded) only when the first request starts.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/NetworkServices.h"
#include "platform/desktop/AnalyticsFile.h"
#include "platform/desktop/DesktopEntryAppCheck.h"
#include "platform/desktop/HttpRemoteConfig.h"

class Engine;

class DesktopNetwork {
  public:
    // Makes the web loader and the database, once; null with the reason in `error`.
    using Starter = std::function<std::unique_ptr<NetworkServices>(std::string& error)>;

    // Empty addresses mean no remote configuration and no database: nothing goes on the
    // network for them.
    DesktopNetwork(const std::string& remoteConfigUrl, const std::string& databaseUrl,
                   const std::filesystem::path& dataDir, Engine& engine, Starter start);
    // Takes the services back out of the engine.
    ~DesktopNetwork();
    DesktopNetwork(const DesktopNetwork&) = delete;
    DesktopNetwork& operator=(const DesktopNetwork&) = delete;

    // Whether the web loader and the database have been started.
    bool started() const { return network_ != nullptr; }

    HttpRemoteConfig remoteConfig;  // loads through the stand-in web loader below
    AnalyticsFile analytics;
    DesktopEntryAppCheck installedApps;

  private:
    // Stand in for the started services until a request needs them.
    class LazyWeb : public WebLoader {
      public:
        explicit LazyWeb(DesktopNetwork& owner) : owner_(owner) {}
        std::shared_ptr<WebRequest> Get(const std::string& url) override;
        std::shared_ptr<WebRequest> GetTexture(const std::string& url) override;
        std::shared_ptr<WebRequest> GetTextureAsPng(const std::string& url) override;

      private:
        std::shared_ptr<WebRequest> Failed(const std::string& url, WebRequest::Kind kind);
        DesktopNetwork& owner_;
    };
    class LazyDatabase : public RealtimeDatabase, private DatabaseReference {
      public:
        explicit LazyDatabase(DesktopNetwork& owner) : owner_(owner) {}
        DatabaseReference& RootReference() override { return *this; }

      private:
        void AddValueChanged(Handler handler) override;
        DesktopNetwork& owner_;
    };

    // The started services, starting them on the first call; null when they cannot start.
    NetworkServices* Network();

    Engine& engine_;
    Starter start_;
    std::string startError_;  // set once starting failed, which is not tried again
    std::unique_ptr<NetworkServices> network_;
    LazyWeb web_{*this};
    LazyDatabase database_{*this};
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // the pump outlives the bundle
};
