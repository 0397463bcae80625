#include "LinkLog.h"

#include "bluetooth/TransportLog.h"
#include "foundation/logging/BaseLogger.h"

#include <cstdarg>
#include <mutex>

namespace device::link {

const char* const kTagTransport = "./desktop/hal/mac";
const char* const kTagProtocol = "./desktop/hal/udpprotocol";
const char* const kTagSession = "./desktop/hal/ov780wifi_jni";
const char* const kTagStream = "./desktop/hal/thread_stream";
const char* const kTagDecode = "./desktop/hal/thread_decode";
const char* const kTagCommand = "./desktop/hal/velmor_interface";

void linkLog(const char* tag, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    LoggerSingleton::instance().logv(BaseLogger::ELevel_Info, tag, format, arguments);
    va_end(arguments);
}

void installTransportLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        bluetooth::setTransportLogSink([](bluetooth::ETransportLogLevel, const std::string& text) {
            LoggerSingleton::instance().logInfo(kTagTransport, "%s", text.c_str());
        });
    });
}

} // namespace device::link
