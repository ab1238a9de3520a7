// The network module's one export is PuzzleDuoNetworkModule, of NetworkServices::Factory's type.
#include "platform/desktop/CurlNetwork.h"

#include <algorithm>

// Joins the curl web loader and the event-stream database into one set of services: both are
// pumped together, loader first, and the next pump is due as soon as either of them needs it.
CurlNetwork::CurlNetwork(PictureCodec& pictures, const NetworkSettings& settings)
    : web_(pictures, {}, settings.caFile, settings.wake),
      database_(settings.databaseUrl, {}, settings.caFile, settings.wake) {}

void CurlNetwork::Pump() {
    web_.Pump();
    database_.Pump();
}

double CurlNetwork::SecondsUntilDue() const {
    return std::min(web_.SecondsUntilDue(), database_.SecondsUntilDue());
}

extern "C" NetworkServices* PuzzleDuoNetworkModule(PictureCodec& pictures,
                                                   const NetworkSettings& settings) {
    // Ownership passes to the caller.
    return new CurlNetwork(pictures, settings);
}
