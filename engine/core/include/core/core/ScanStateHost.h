#pragma once

#include <imgproc/frames/FeatureImage.h>
#include <tracking/fasttrack/FastTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackAbstract.h>

#include <memory>

namespace Hal {
class HalAbstract;
}
namespace pipeline {
class PreprocessorAbstract;
}
namespace rendering {
class BlenderAbstract;
}

namespace Core {

class ScanContext;
class ScanState;

// What a scan state needs of the engine core it works for: the stages of
// the pipeline, the core's counters and flags, and the installation of the
// next state. Implemented by the engine core; everything is called on the
// scan-loop thread.
class ScanStateHost {
public:
    virtual ~ScanStateHost() = default;

    virtual Hal::HalAbstract& hal() = 0;
    virtual pipeline::PreprocessorAbstract& preprocessor() = 0;
    virtual Registration::FastTrack::FastTrackAbstract& fastTrack() = 0;
    // Null when the pipeline has no quality track.
    virtual Registration::QualityTrack::QualityTrackAbstract* qualityTrack() = 0;
    virtual rendering::BlenderAbstract& blender() = 0;
    // Takes the unreliable frames before a lift-off back from every stage;
    // 0 lets the fast track decide how many. Returns the number taken back.
    virtual unsigned rollBack(unsigned count) = 0;

    // Sensors calibration registers no frames; poses still reach the HAL.
    virtual bool isSensorsCalibration() const = 0;
    // Frames registered in this scan; `delta` may be negative.
    virtual void addRegisteredFrames(int delta) = 0;
    // Ends the scan loop after the current pass.
    virtual void requestStop() = 0;
    // Ends the scan loop after the current pass with `code` as the scan's
    // error (the first error raised wins).
    virtual void raiseScanError(int code) = 0;
    // Installs `state` as the current one (releasing the previous), then
    // reports the scan context's scanState through the scan-state callback.
    virtual void setScanState(std::shared_ptr<ScanState> state) = 0;
    // The state installed last; null before the first.
    virtual std::shared_ptr<ScanState> currentScanState() = 0;
    // What the states of this core share.
    virtual ScanContext& scanContext() = 0;
};

} // namespace Core
