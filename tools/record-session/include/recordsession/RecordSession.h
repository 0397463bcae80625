#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace recordsession {

struct SessionOptions {
    // The scanner's hardware address ("00:11:22:33:44:55" or with dashes).
    std::string address;
    // Pose images to record (lift-off frames do not count); 0 runs for
    // `seconds` instead.
    int frames = 0;
    double seconds = 0.0;
    // The recording folder; it must not exist yet, or be empty.
    std::filesystem::path out;
    // Set from another thread (a signal handler's flag) to end the session
    // early; what was recorded is still written.
    const std::atomic<bool>* interrupt = nullptr;
};

struct SessionSummary {
    std::string serial; // hexadecimal; "erased" when the scanner has none
    std::string product;
    int firmwareVersion = 0;
    std::size_t framesReceived = 0; // pose images the scanner delivered
    std::size_t framesRecorded = 0; // of them in the folder (lift-off frames are not)
    double framesPerSecond = 0.0;
    std::filesystem::path folder;
};

// A session that could not run or ended badly, with a message for the user.
// A link lost mid-session still writes the frames recorded before it.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Connects to the scanner, opens it (hardware data read and verified, product
// profile selected), streams video until the frames or seconds are reached,
// stops, closes and writes the recording folder: numbered bitmaps, the
// driver's pose file, the sensor data, and the engine's information and
// hardware-data files, with which the engine replays the folder. Every wait
// is bounded.
SessionSummary recordSession(const SessionOptions& options);

} // namespace recordsession
