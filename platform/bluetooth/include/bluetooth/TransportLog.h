#pragma once

#include <functional>
#include <string>

namespace bluetooth {

enum ETransportLogLevel {
    ETransportLogLevel_Error = 0,
    ETransportLogLevel_Warning = 1,
    ETransportLogLevel_Info = 2
};

// The layer's messages go to a sink installed by the layer above (the device
// layer forwards them to the engine logger). Without a sink they are dropped.
using TransportLogSink = std::function<void(ETransportLogLevel level, const std::string& text)>;

void setTransportLogSink(TransportLogSink sink);
void transportLog(ETransportLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace bluetooth
