// The network module's services: the curl web loader and the event-stream database. The module
// exports one factory that makes them; tests link them directly.
#pragma once

#include "platform/NetworkServices.h"
#include "platform/desktop/CurlWebLoader.h"
#include "platform/desktop/EventStreamDatabase.h"

class CurlNetwork : public NetworkServices {
  public:
    CurlNetwork(PictureCodec& pictures, const NetworkSettings& settings);

    WebLoader& web() override { return web_; }
    RealtimeDatabase& database() override { return database_; }
    void Pump() override;
    double SecondsUntilDue() const override;

  private:
    CurlWebLoader web_;
    EventStreamDatabase database_;
};
