#pragma once

// Header only, for the controller, which links the engine: the connection
// request of the device-connection machine bound to the engine facade.
//
//     shared.connectToDevice = pb_statemachine::engineConnection();

#include "core/kit/Quillpad.h"

#include <boost/function.hpp>

#include <string>

namespace pb_statemachine {

// The facade only queues the request; the outcome comes back as a core-state
// change (4 set up, 3 lost), which the controller posts to the machine.
inline boost::function<void(const std::string&)> engineConnection()
{
    return
        [](const std::string& address) { velmor::QuillpadSingleton::getInstance().connectToDevice(address); };
}

} // namespace pb_statemachine
