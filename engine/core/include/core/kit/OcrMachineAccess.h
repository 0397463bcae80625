#pragma once

#include <boost/statechart/event_base.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velmor {

// The text-recognition machine as the facade drives it: it takes the OCR
// events (start, image, abort) under its own lock, and answers which
// languages the recognition engine supports.
class OcrMachineAccess {
public:
    virtual ~OcrMachineAccess() = default;
    virtual void processEvent(const boost::statechart::event_base& event) = 0;
    // Public language ids, in the engine's order.
    virtual std::vector<std::int32_t> supportedLanguages() const = 0;
};

} // namespace velmor
