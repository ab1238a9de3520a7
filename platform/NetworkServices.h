// The online services that need the network libraries: the web loader and the realtime database.
// The network module makes them when the first request starts.
#pragma once

#include <functional>
#include <string>

#include "platform/PictureCodec.h"
#include "platform/RealtimeDatabase.h"
#include "platform/WebLoader.h"

struct NetworkSettings {
    std::string databaseUrl;     // empty: no database
    std::string caFile;          // the authorities trusted instead of the system's, when set
    std::function<void()> wake;  // wakes a sleeping loop, from another thread, when data came
};

class NetworkServices {
  public:
    static constexpr const char* kFile = "puzzleduo-network.so";
    static constexpr const char* kFactory = "PuzzleDuoNetworkModule";
    // `pictures` decodes what the web loader loads; it outlives the services.
    using Factory = NetworkServices* (*)(PictureCodec& pictures, const NetworkSettings& settings);

    virtual ~NetworkServices() = default;
    virtual WebLoader& web() = 0;
    virtual RealtimeDatabase& database() = 0;
    // Called every frame: moves the transfers on and delivers what arrived.
    virtual void Pump() = 0;
    // Seconds until Pump has something to do of its own accord (infinity: nothing).
    virtual double SecondsUntilDue() const = 0;
};
