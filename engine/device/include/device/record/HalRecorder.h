#pragma once

#include "device/hal/HalAdapter.h"
#include "device/record/RecordingFolder.h"

#include <foundation/replay/RecorderAbstract.h>

#include <cstdint>

namespace Hal {

// Keeps a copy of every frame the wrapped HAL delivers (pose, frame number,
// timestamp and sensor sample; the pixels too with copyPixels), so that a
// scan can be saved as a recording folder and replayed. Frames that failed,
// came empty or are lifted off are handed on unrecorded. The engine places
// one on the driver (record mode 0) and one behind the frame bouncer
// (record mode 1); only the one at its recording gate copies pixels.
//
// Not locked: the list changes on the scan-loop thread (getFrontImage,
// rollBack) and between scans (clearImageQueue); reads must not overlap them.
class HalRecorder : public HalAdapter, public Utilities::RecorderAbstract {
public:
    enum ERecordMode : std::int32_t {
        ERecordMode_Driver = 0,
        ERecordMode_ImageBouncer = 1,
    };

    HalRecorder(std::shared_ptr<HalAbstract> hal, std::int32_t recordMode, bool copyPixels);
    ~HalRecorder() override;

    int clearImageQueue() override;
    int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) override;
    // Forgets the last `images` copies (as many as there are).
    int rollBack(int images) override;

    PipelineImageList getImages() override;
    void saveImages(const std::string& folder) override;
    // Mode 1: "poseEstimation_imageBouncer.txt"; mode 0: "poseEstimation_driver.txt"
    // and "sensorData.txt"; other modes write nothing.
    void saveData(const std::string& folder) override;
    void setRecording(bool enabled) override;

    const PoseImageList& recorded() const { return m_recorded; }

private:
    PoseImageList m_recorded;
    std::int32_t m_recordMode;
    bool m_copyPixels;
    bool m_recordingEnabled = true;
};

} // namespace Hal
