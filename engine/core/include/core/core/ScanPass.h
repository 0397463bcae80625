#pragma once

#include <imgproc/frames/FeatureImage.h>
#include <imgproc/frames/PoseImage.h>

#include <boost/optional.hpp>

#include <memory>

namespace Core {

class ScanRoad;
class ScanStateHost;

// What one pass of the scan loop leaves behind: the frame fetched (empty
// when none) and what preprocessing made of it (null when nothing). Kept by
// the caller across passes so that no pass allocates their holders.
struct ScanPass {
    boost::optional<Utilities::PoseImage> frame;
    std::shared_ptr<Utilities::PipelineImage> image;
};

// One pass of the scan loop: the current state of `host` fetches a frame,
// preprocesses it (the HAL then skips it) and registers what waits.
// Returns the fetch's engine code. Any code but success, the first-frame
// code and the lift-off-at-start code ends the pass after the fetch; the
// caller decides what it means for the scan. A state that replaces itself
// during its own call is kept alive until that call returns.
//
// With a road (whose HAL and preprocessor the host then hands its states),
// a scanning pass fetches the next frame before it registers this one, and
// the road preprocesses it meanwhile; the next pass takes it from there.
int runOnePass(ScanStateHost& host, bool livePreviewMode, ScanPass& pass, ScanRoad* road = nullptr);

} // namespace Core
