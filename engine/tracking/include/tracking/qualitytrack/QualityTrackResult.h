#pragma once

#include <memory>

namespace Core::Registration::QualityTrack {

// The back end's report on one frame, or the news that descriptor sectors
// exist.
struct QualityTrackResult {
    enum EType { EType_ImageOutcome = 0, EType_BriefSectorsAvailable = 1 };

    int imageId = 0;
    // The attempt created at least one descriptor edge for the image.
    bool registered = false;
    // The hotspot insert's sequence number when answering one, else 0.
    int sequence = 0;
    int type = EType_ImageOutcome;
};

using QualityTrackResultPtr = std::shared_ptr<QualityTrackResult>;

} // namespace Core::Registration::QualityTrack
