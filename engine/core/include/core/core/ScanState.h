#pragma once

#include <imgproc/frames/FeatureImage.h>
#include <imgproc/frames/PoseImage.h>

#include <boost/optional.hpp>

#include <memory>
#include <vector>

namespace Core {

class ScanContext;
class ScanStateHost;

// One phase of a hand scan. The scan loop hands every step (fetch a frame,
// preprocess it, register it) to the current state, which decides how frames
// are treated while the scanner glides, is lifted or searches its place again.
// All operations run on the scan-loop thread.
class ScanState {
public:
    // Codes reported through the core's scan-state callback. The facade turns
    // them into engine events, so the values are part of that contract.
    enum EScanState {
        EScanState_Off = 0,
        EScanState_Scanning = 1,
        EScanState_Liftoff = 2,
        EScanState_SearchHotspot = 3,
        EScanState_LiftoffTimeout = 5,
        EScanState_LiftoffError = 6,
        EScanState_BufferFull = 7,
        EScanState_ConnectionLost = 8,
        EScanState_Error = 9,
        EScanState_LiftOffAtStart = 10,
        EScanState_FirstValidImage = 12,
        EScanState_LowFrameRate = 13,
    };

    using ImageQueue = std::vector<std::shared_ptr<CoreTypes::FeatureImage>>;

    virtual ~ScanState() = default;
    ScanState(const ScanState&) = delete;
    ScanState& operator=(const ScanState&) = delete;

    // Fetches the next frame; returns an engine error code. The base leaves
    // `frame` empty and succeeds.
    virtual int getFrontImage(boost::optional<Utilities::PoseImage>& frame);
    virtual void preprocess(
        const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out);
    virtual void registrateImage(bool livePreviewMode);

    // Builds the state for `code` (0 off, 1 scanning, 2 lift-off, 3 hotspot
    // search) and installs it at the host, which releases this state: after
    // the call a state touches only the scan context and its arguments. Any
    // other code changes nothing.
    void changeState(int code);

    ScanStateHost* core() const { return m_core; }
    // What the states of this core share (the host owns it).
    ScanContext& context() const;

protected:
    explicit ScanState(ScanStateHost* core);

    // Preprocesses the frame and queues the result for registration.
    void preprocessIntoQueue(
        const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out);

    ScanStateHost* m_core;
};

} // namespace Core
