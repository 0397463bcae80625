#pragma once

#include "core/kit/Image.h"
#include "core/kit/ReportCodes.h"

#include <cstdint>
#include <string>

namespace velmor {

// What the application hears from the engine. Calls arrive on engine threads,
// most of them with an engine lock held: an implementation returns quickly and
// never calls a synchronous facade operation from inside a report (re-emit the
// report to its own thread instead).
class CallbackListenerQuillpad {
public:
    virtual ~CallbackListenerQuillpad() = default;
    virtual void errorNotification(EError error) = 0;
    virtual void eventNotification(ENotif notification) = 0;
    virtual void coreStateChanged(ECoreState state) = 0;
    virtual void firmwareUpgradeProgress(std::uint8_t percent) = 0;
    // The image is valid only during the call.
    virtual void scanReady(const Image& image) = 0;
    virtual void ocrTextReady(std::string text) = 0;
    virtual void logRecievedString(std::string line) = 0;
};

} // namespace velmor
