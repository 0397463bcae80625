#pragma once

#include "scanquality/EnginePoses.h"

#include <scanpage/ScanPage.h>

#include <opencv2/core.hpp>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace scanquality {

// A scan that produced nothing to measure, with the reason for the user.
using ScanFailure = scanpage::ScanError;

struct EngineScanOptions {
    // The scanner to scan from; ignored when replaying.
    std::string address;
    // When set, the engine replays this recording folder instead.
    std::filesystem::path replayFolder;
    // Record the scan at the frame-bouncer stage (a recording folder is
    // written under the engine's "logs" folder when the scan stops).
    bool record = false;
    // 1 to 4: 400, 300, 200 or 100 dpi.
    int resolution = 4;
    // Base of the engine's "logs" and "hal" folders; a fresh one per scan.
    std::filesystem::path engineFolder;
    // Asked while the scan runs, with the frames registered so far: true
    // ends the scan. Without it the scan ends when the engine stops on its
    // own or the frames stop coming for `idleLimit`.
    std::function<bool(int registeredFrames)> enough;
    std::chrono::milliseconds idleLimit{std::chrono::seconds(4)};
    // How often `enough` is asked while the scan runs, and the engine's
    // preview drawn. The preview is never drawn more often than every 33 ms;
    // asked more often than that, `enough` is asked from a thread of its own
    // (a draw can outlast a fine poll). A probe that wants the frame count
    // to a frame or two asks every millisecond.
    std::chrono::milliseconds progressInterval{33};
    // Called once the engine is ready to scan, just before the scan starts.
    std::function<void()> onReady;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds scanTimeout{std::chrono::seconds(240)};
    std::chrono::milliseconds readyTimeout{std::chrono::seconds(120)};
};

struct EngineScan {
    cv::Mat page; // 8-bit BGRA, as baked; alpha 0 where nothing was scanned
    int dpi = 0; // the resolution the engine states for it
    int registeredFrames = 0; // the engine's own count when the scan stopped
    EnginePoses poses; // every frame's final pose, in camera pixels
    // The same frames placed by their relative motions alone, chained frame
    // to frame: as the fast track left them, and as the sensors measured them.
    EnginePoses trackedPoses;
    EnginePoses sensorPoses;
    double scanSeconds = 0.0; // from the scan's start to its stop
    double activeSeconds = 0.0; // from the scan's start to the last frame registered
    double stopSeconds = 0.0; // from the stop to the finished page
    std::string stopReason; // why the engine stopped on its own; empty otherwise
    int loopsClosed = 0; // loop closures the engine's log reports
    // Last alignments of the rows before the bake the engine's log reports:
    // one when its settings have it, none when not.
    int finalAlignments = 0;
    std::filesystem::path recording; // the recording folder written, when recording
    // What the engine cuts off every frame before it uses it: left, top,
    // right and bottom of the delivered frame, in frame pixels.
    int clipOffsets[4] = {0, 0, 0, 0};
};

// Runs one scan through the engine's facade, the way scan-page does, with
// the engine's blender watched for the frames' poses. Throws ScanFailure.
EngineScan runEngineScan(const EngineScanOptions& options);

// The newest recording folder under an engine's "logs" folder; empty for none.
std::filesystem::path newestRecording(const std::filesystem::path& logs);

} // namespace scanquality
