#pragma once

#include <cstdint>

// The codes the engine reports to the application's listeners. They travel as
// 32-bit integers; inside events -1 stands for "no code", and no listener call
// ever carries -1.
namespace velmor {

enum ENotif : std::int32_t {
    ENotif_None = -1,
    ENotif_ButtonReleased = 1,
    ENotif_ButtonPressed = 2,
    ENotif_LiftOff = 4,
    ENotif_TouchDown = 5,
    ENotif_StopConnectionLost = 101,
    ENotif_StopEmptyScan = 102,
    ENotif_TrackingRegained = 104,
    ENotif_TrackingLost = 105,
    ENotif_StopLiftOff = 106,
    ENotif_StopBufferFull = 107,
    ENotif_FirmwareUpgradeStarted = 108,
    ENotif_FirmwareUpgradeSucceeded = 109,
    ENotif_FirmwareUpgradeFailed = 110,
    ENotif_LowFrameRate = 111,
    ENotif_OcrAborted = 201,
};

enum ECoreState : std::int32_t {
    ECoreState_Shutdown = 1,
    ECoreState_Initialized = 2,
    ECoreState_Disconnected = 3,
    ECoreState_Connected = 4,
    ECoreState_EngineIdle = 5,
    ECoreState_EngineRunning = 6,
    ECoreState_ScanPaused = 7,
    ECoreState_Relocalizing = 9,
    ECoreState_Tracking = 10,
};

enum EError : std::int32_t {
    EError_None = -1,
    EError_EngineFailure = 2,
    EError_DeviceInitialization = 3,
};

enum EOpenGlState : std::int32_t {
    EOpenGlState_Initialized = 2,
};

} // namespace velmor
