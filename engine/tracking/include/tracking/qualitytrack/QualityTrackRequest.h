#pragma once

#include "tracking/qualitytrack/GraphImage.h"

#include <foundation/pose/CovPose.h>

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Core::Registration::QualityTrack {

// A call of the front end on its way to the back end's thread. The back end
// tells the kinds apart by their dynamic type.
class QualityTrackRequest {
public:
    virtual ~QualityTrackRequest() = default;
};

using QualityTrackRequestPtr = std::shared_ptr<QualityTrackRequest>;

// A frame to register. The graph image shares the frame's gray pixels and
// feature list; nothing is copied.
class QTInsertRequest : public QualityTrackRequest {
public:
    QTInsertRequest(const GraphOptimization::GraphImage& image, const Utilities::Types::Basic::CovPose& pose,
        int poseLabel, int sequence)
        : image(image)
        , pose(pose)
        , poseLabel(poseLabel)
        , sequence(sequence)
    {
    }

    GraphOptimization::GraphImage image;
    // The motion fast tracking measured since the previous frame.
    Utilities::Types::Basic::CovPose pose;
    int poseLabel;
    // -1 for an ordinary frame, else the hotspot sequence number.
    int sequence;
};

class QTResetRequest : public QualityTrackRequest { };

class QTRollbackRequest : public QualityTrackRequest {
public:
    explicit QTRollbackRequest(int count)
        : count(count)
    {
    }
    int count;
};

// Answered by setting `handled` under the finalize mutex and notifying the
// finalize condition; the waiting caller tests the flag, so neither a
// spurious wake-up nor a request dropped by a reset leaves it hanging.
class QTFinalizeRequest : public QualityTrackRequest {
public:
    bool handled = false;
};

class QTCancelPendingRequest : public QualityTrackRequest { };

class QTDumpGraphRequest : public QualityTrackRequest {
public:
    explicit QTDumpGraphRequest(const QString& directory)
        : directory(directory)
    {
    }
    QString directory;
};

} // namespace Core::Registration::QualityTrack
