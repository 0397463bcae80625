#pragma once

// What a scanning device reports to the engine besides frames: link events
// and button changes. The engine's handlers receive these values through
// the HAL's callbacks, on the device layer's threads.
namespace velmor {

enum EConnectionEvent {
    // The link to the device was lost without a stop having been asked for.
    EConnectionEvent_LinkLost = 1,
};

// One bit per button; only the scan button reaches the engine.
enum EButton {
    EButton_Scan = 1,
    EButton_Second = 2,
    EButton_Third = 4,
    EButton_Fourth = 8,
};

enum EButtonState {
    EButtonState_Up = 0,
    EButtonState_Down = 1,
};

} // namespace velmor
