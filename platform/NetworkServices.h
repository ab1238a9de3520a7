// The online services that need the network libraries: the web loader and the realtime database.
// The network module makes them when the first request starts.
#pragma once

#include <string>

#include "platform/PictureCodec.h"
#include "platform/RealtimeDatabase.h"
#include "platform/WebLoader.h"

struct NetworkSettings {
    std::string databaseUrl;  // empty: no database
    std::string caFile;       // the authorities trusted instead of the system's, when set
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
};
