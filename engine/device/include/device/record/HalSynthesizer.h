#pragma once

#include "device/hal/HalAdapter.h"
#include "device/record/RecordingFolder.h"

#include <foundation/pose/Pose.h>
#include <foundation/replay/ReplayerAbstract.h>

#include <boost/property_tree/ptree.hpp>
#include <opencv2/core.hpp>

#include <QString>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Utilities {
class ConfigSynthesizer;
class UserData;
} // namespace Utilities

namespace Hal {

// Makes camera frames without a camera: a simulated scanner moves over a
// content picture along a path of relative motions, and each step renders
// the frame it would see by resampling the picture through an affine map
// (bicubic, pixel centres on integer positions, positions off the picture
// filled with 142). Each frame carries the step's motion as its pose,
// disturbed by a row of the mouse-noise table from the second frame on, and
// every step's true absolute pose, without noise, is appended to a list the
// caller owns. Everything but the frames comes from the wrapped HAL.
//
// Geometry. Frames are width x height pixels of pixelSize metres (the
// hardware data's region of interest and pixel size) and one frame pixel
// covers one content pixel. The scanner's reference point is frame pixel
// (0, height); a motion (dx, dy) in the scanner's frame moves the view by
// (dy, -dx) / pixelSize frame pixels, and dphi turns it about the reference
// point. The true pose (X, Y, theta) composes the motions: (X, Y) += R(theta)
// (dx, dy), then theta += dphi. With A0 the initial angle, o0 the initial
// offset and c = (0, height), a content point p appears in the frame at
//     c + R(A0 - theta) (p - R(-A0) c - o0 - R(-A0) (Y, -X) / pixelSize).
//
// Content folder: "content.png" (read as 8-bit colour) and
// "content_info.json" with the picture's "resolution" in dots per inch (350
// when missing). Motion description: "initialPose.x", "initialPose.y"
// (metres, turned into content pixels at the content's resolution) and
// "initialPose.phi" (radians). Settings of the "Synthesizer" set:
// "mouseNoiseSeed" at construction; "mouseNoiseEnabled",
// "imageSmoothingEnabled" and "smoothingSigma" for every frame.
//
// Paced like a real scanner (30 ms real time) and controlled through the
// replay base. A stop request releases a request waiting in the pacing or
// while paused: it returns HAL_STOP_REQUESTED with no frame, as every request
// does until clearImageQueue or startVideo.
class HalSynthesizer : public HalAdapter, public Utilities::ReplayerAbstract {
public:
    using TruePoseList = std::vector<Utilities::Types::Basic::pose2>;

    static constexpr std::int32_t kDelayMs = 30;
    static constexpr std::int32_t kDefaultResolution = 350;
    static constexpr std::uint8_t kOutsideFill = 142;

    // groundTruthPoses must outlive the synthesizer. Throws the property
    // tree's error when the motion description lacks an initial-pose key.
    HalSynthesizer(std::shared_ptr<HalAbstract> hal, const Utilities::UserData& userData,
        const QString& contentFolder, const CovPoseList& posePath, const boost::property_tree::ptree& motion,
        TruePoseList& groundTruthPoses, Utilities::WallClock& clock = Utilities::WallClock::system());
    ~HalSynthesizer() override;
    HalSynthesizer(const HalSynthesizer&) = delete;
    HalSynthesizer& operator=(const HalSynthesizer&) = delete;

    // Starts the path again from the initial pose; the noise generator goes on.
    int clearImageQueue() override;
    // The next synthesised frame, or HAL_NO_MORE_IMAGES_ERROR at once when the
    // path is used up or there is no content picture.
    int getFrontImage(ImageSlot& image, bool noDrop, bool blocking) override;
    int requestStop() override;
    int startVideo() override;

    bool hasContent() const { return !m_content.empty(); }
    std::int32_t contentResolution() const { return m_contentResolution; }
    std::uint64_t poseIndex() const { return m_poseIndex; }
    // Content position of frame pixel (0, 0) and the map's rotation.
    cv::Point2d contentOffset() const { return {m_offsetX, m_offsetY}; }
    double contentAngle() const { return m_contentAngle; }
    cv::Size frameSize() const { return {m_width, m_height}; }
    double pixelSize() const { return m_pixelSize; }

    // 2 ceil(3 sigma) + 1.
    static int smoothingKernelSize(double sigma);

private:
    void readContent(const QString& contentFolder);
    void render(std::uint8_t* bgra, int bytesPerLine);

    std::int32_t m_width;
    std::int32_t m_height;
    double m_pixelSize;
    CovPoseList m_posePath;
    boost::property_tree::ptree m_motion;
    TruePoseList& m_groundTruthPoses;
    cv::Mat m_content;
    // Allocated once: the inverse map, the warped view and its smoothed copy.
    cv::Mat m_mapX;
    cv::Mat m_mapY;
    cv::Mat m_render;
    cv::Mat m_smoothed;
    std::int32_t m_contentResolution = kDefaultResolution;
    std::uint64_t m_poseIndex = 0;
    // X, Y in metres; P is the reported angle with the opposite sign.
    double m_trueX = 0.0;
    double m_trueY = 0.0;
    double m_trueP = 0.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_contentAngle = 0.0;
    std::mt19937 m_random;
    std::shared_ptr<Utilities::ConfigSynthesizer> m_config;
};

} // namespace Hal
