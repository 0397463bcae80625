#pragma once

#include "foundation/frame/PipelineImage.h"

#include <memory>
#include <string>
#include <vector>

namespace Utilities {

// What every recorder of the engine offers (the HAL recorder, the
// preprocessing and fast-tracking recorders), so that the engine drives
// them alike: take what was recorded, save it into a recording folder, and
// switch recording on and off.
class RecorderAbstract {
public:
    using PipelineImageList = std::vector<std::shared_ptr<PipelineImage>>;

    virtual ~RecorderAbstract() = default;

    // The recorded frames in recording order, shared with the recorder.
    virtual PipelineImageList getImages() = 0;
    // Writes the recorded frames' pixels into the folder.
    virtual void saveImages(const std::string& folder) = 0;
    // Writes the recorded poses and whatever else the recorder keeps besides pixels.
    virtual void saveData(const std::string& folder) = 0;
    virtual void setRecording(bool enabled) = 0;

protected:
    RecorderAbstract() = default;
    RecorderAbstract(const RecorderAbstract&) = default;
    RecorderAbstract& operator=(const RecorderAbstract&) = default;
};

} // namespace Utilities
