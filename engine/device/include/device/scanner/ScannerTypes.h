#pragma once

#include <cstdint>
#include <functional>

// What the scanner API hands to its users: its states, the frame record with
// the motion-sensor readings of one frame, and the callback types. A callback
// is a plain function or one bound to its receiver (a lambda capturing it);
// each passes the hardware id as a zero-terminated text where a const char*
// is listed.
namespace velmor {

enum EApiState {
    EApiState_Uninitialized = 0,
    EApiState_Initialized = 1,
    EApiState_Connected = 2,
    EApiState_Streaming = 3,
    EApiState_Busy = 4,
    EApiState_ConnectFailed = 5,
};

// One reading of a motion sensor: kind 0 the laser (x, y, quality), kind 1
// the gyroscope (x, y, z).
struct SensorRecord {
    int frameId;
    int kind;
    int* values;
    int valueCount;
};

// One decoded frame as the API delivers it. The record, its sensor records,
// their values and the pixels belong to the API and are valid only for the
// duration of the frame callback: the receiver copies what it keeps.
struct FrameRecord {
    int frameId;
    int flags;
    std::int64_t reserved;
    // Packed BGR, rows top to bottom, width × 3 bytes per row.
    const std::uint8_t* pixels;
    // regionWidth × regionHeight × 3: what the device was asked to send.
    int byteCount;
    SensorRecord* sensors;
    int sensorCount;
    // The size of the delivered picture; it holds at least byteCount bytes.
    int width;
    int height;
};

// The int is always 0.
using FrameCallback = std::function<void(const FrameRecord* frame, int)>;
// Every state change; the last two arguments are always 0.
using StateCallback = std::function<void(int previous, int next, std::uint8_t flag, int)>;
// Per changed button (1, 2, 4, 8); state 1 down, 0 up.
using ButtonCallback = std::function<void(const char* hardwareId, int button, int state)>;
// Wheel steps of one reading, 120 per step.
using WheelCallback = std::function<void(const char* hardwareId, int delta)>;
// Event 1: the link was lost without a stop having been asked for.
using ConnectionEventCallback = std::function<void(const char* hardwareId, int event)>;

enum EConnectionEvent { EConnectionEvent_LinkLost = 1 };

enum EButton {
    EButton_Scan = 1,
    EButton_Second = 2,
    EButton_Third = 4,
    EButton_Fourth = 8,
};

enum EButtonState { EButtonState_Up = 0, EButtonState_Down = 1 };

} // namespace velmor
