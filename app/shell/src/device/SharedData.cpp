#include "shell/device/SharedData.h"

#include <utility>

namespace pb_statemachine {

SharedData::SharedData()
    : device()
{
}

SharedData::SharedData(Parts parts)
    : wifi(std::move(parts.wifi))
    , device(std::move(parts.presence), std::move(parts.wait))
{
}

} // namespace pb_statemachine
