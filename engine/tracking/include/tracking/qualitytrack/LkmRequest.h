#pragma once

#include <foundation/frame/SharedIplImage.h>
#include <foundation/pose/CovPose.h>
#include <imgproc/frames/PointFeature.h>

#include <memory>
#include <vector>

namespace Core::Registration::QualityTrack {

// What a request asks of the Lucas-Kanade matching thread.
enum ELkmRequestType {
    ELkmRequestType_Match = 0,
    ELkmRequestType_Cancel = 1,
    ELkmRequestType_Stop = 2,
};

// A loop-closing attempt between an older and a newer node, or a command to
// the matching thread. Copies share the images and feature lists, so a node
// may be dropped while an attempt on it is still pending or running.
struct LkmRequest {
    // The cancel range that drops every pending attempt and resets the matcher.
    static constexpr int kEverythingFirst = -42;
    static constexpr int kEverythingLast = 424242;

    int type = ELkmRequestType_Match; // an ELkmRequestType
    // 8-bit gray images of the older node (the loop-closing candidate) and
    // of the newer node.
    Utilities::Types::Basic::SharedIplImage firstImage;
    Utilities::Types::Basic::SharedIplImage secondImage;
    // Node ids; for a cancel request the inclusive range of newer-node ids.
    int firstId = -1;
    int secondId = -1;
    // Expected pose of the second image relative to the first.
    Utilities::Types::Basic::CovPose guess;
    // The newer image's pixel-to-frame transform.
    Utilities::Types::Basic::affine2 secondTransform;
    std::shared_ptr<std::vector<Core::CoreTypes::PointFeature>> firstFeatures;
    std::shared_ptr<std::vector<Core::CoreTypes::PointFeature>> secondFeatures;

    // Drops pending attempts whose newer node lies in [firstId, secondId].
    static LkmRequest cancel(int firstId, int secondId)
    {
        LkmRequest request;
        request.type = ELkmRequestType_Cancel;
        request.firstId = firstId;
        request.secondId = secondId;
        return request;
    }
    static LkmRequest cancelEverything() { return cancel(kEverythingFirst, kEverythingLast); }
    static LkmRequest stop()
    {
        LkmRequest request;
        request.type = ELkmRequestType_Stop;
        return request;
    }
};

// A successful loop-closing match.
struct LkmResult {
    int firstId = -1;
    int secondId = -1;
    // Pose of the second image relative to the first, with its covariance.
    Utilities::Types::Basic::CovPose relativePose;
    // Centre of the overlap as a point of the second frame (its frame
    // coordinates, scan units): where the edge is anchored.
    double centre[2] = {0.0, 0.0};
};

} // namespace Core::Registration::QualityTrack
