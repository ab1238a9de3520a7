// The network module's one export is PuzzleDuoNetworkModule, of NetworkServices::Factory's type.
#include "platform/desktop/CurlNetwork.h"

CurlNetwork::CurlNetwork(PictureCodec& pictures, const NetworkSettings& settings)
    : web_(pictures, {}, settings.caFile), database_(settings.databaseUrl, {}, settings.caFile) {}

void CurlNetwork::Pump() {
    web_.Pump();
    database_.Pump();
}

extern "C" NetworkServices* PuzzleDuoNetworkModule(PictureCodec& pictures,
                                                   const NetworkSettings& settings) {
    return new CurlNetwork(pictures, settings);
}
