#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmor {

class CallbackListenerQuillpad;
class CallbackListenerOpenGL;

// What the application hands to the facade's initialize.
struct QuillpadConfig {
    // Receives every report; not owned, valid until the facade is destroyed or
    // initialised again with another listener.
    CallbackListenerQuillpad* listener = nullptr;
    // On connection, replay the recording in pathToDebugDir instead of opening a scanner.
    bool replay = false;
    // Record the scan data at the frame-bouncer stage.
    bool recordFrames = false;
    bool showDebugItems = false;
    std::int32_t fastTrackStrategy = 3;
    std::int32_t qualityTrackStrategy = 2;
    // 0 keeps the driver's default.
    std::int32_t videoBitrate = 0;
    std::string pathToDebugDir;
    // Scanner kind, 1 or 2.
    std::int32_t deviceType = 1;
    // Base folder of the engine's "logs" and "hal" folders; when set, the
    // engine log file is written in "logs".
    std::string pathToDumpDir;
    // The firmware image an old scanner is upgraded with and the SHA-256
    // digest (64 hexadecimal digits) its bytes must have; without both no
    // upgrade is sent.
    std::string firmwareFile;
    std::string firmwareSha256;
    // Carried along, never interpreted.
    std::intptr_t reservedValue = 0;
    std::string reservedText;

    // What the program scans the wireless scanner with: fast track 3,
    // quality track 2, video at 900 kbit/s, scanner kind 1, the engine's
    // folders under `dumpDir`.
    static QuillpadConfig wirelessScanner(CallbackListenerQuillpad* listener, std::string dumpDir)
    {
        QuillpadConfig config;
        config.listener = listener;
        config.fastTrackStrategy = 3;
        config.qualityTrackStrategy = 2;
        config.videoBitrate = 900;
        config.deviceType = 1;
        config.pathToDumpDir = std::move(dumpDir);
        return config;
    }
};

struct ScanSettings {
    // Carried into the running scan, not interpreted.
    std::int32_t mode = 1;
    // 1 to 4: 400, 300, 200 and 100 dpi.
    std::int32_t resolution = 2;
};

// The drawing surface of the live preview in device pixels.
struct SurfaceSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct OcrSettings {
    std::vector<std::int32_t> firstList;
    // A public OCR language id.
    std::int32_t language = 0;
    std::vector<std::int32_t> secondList;
};

} // namespace velmor
