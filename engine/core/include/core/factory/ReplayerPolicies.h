#pragma once

#include "core/factory/FactoryTypes.h"

#include <QString>

#include <memory>

namespace Utilities {
class UserData;
}

namespace Core {

// A replayer in front of the one stage whose gate is the manager's replay
// gate, handing out its own copy of the manager's dataset frames. The
// driver replayer sits between the device and the gate-1 recorder, the
// bouncer replayer between the bouncer and the gate-2 recorder.
class ReplayerPolicy {
public:
    HalPtr createDriverReplayer(const HalPtr& hal, const RecorderManagerPtr& manager) const;
    HalPtr createImageBouncerReplayer(const HalPtr& hal, const RecorderManagerPtr& manager) const;
    FastTrackPtr createFastTrackReplayer(
        const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager) const;
};

class NoReplayerPolicy {
public:
    HalPtr createDriverReplayer(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    HalPtr createImageBouncerReplayer(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    FastTrackPtr createFastTrackReplayer(const FastTrackPtr& fastTrack, const RecorderManagerPtr&) const
    {
        return fastTrack;
    }
};

// Puts a frame synthesizer in place of the device: camera frames rendered
// from the content folder's page along the poses of a motion dataset.
//
// The motion folder holds "poseEstimation_preprocessor.txt" and
// "poseEstimation_fastTrack.txt" (covariance-pose files of one record per
// frame, equally long) and "motion_info.json" (handed to the synthesizer as
// it stands). The synthesizer runs along the fast track's poses with the
// covariances of the preprocessor's records.
class SynthesizerReplayerPolicy {
public:
    static constexpr int kRoiWidth = 750;
    static constexpr int kRoiHeight = 290;
    static constexpr double kPixelSize = 7.1133e-05; // metres

    // Throws std::runtime_error for a missing pose file or pose files of
    // different lengths, and the JSON reader's error for a motion
    // description it cannot read.
    HalPtr createDriverReplayer(const HalPtr& hal, const RecorderManagerPtr& manager);
    HalPtr createImageBouncerReplayer(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    FastTrackPtr createFastTrackReplayer(const FastTrackPtr& fastTrack, const RecorderManagerPtr&) const
    {
        return fastTrack;
    }

    void setSynthesizerFolders(const QString& contentFolder, const QString& motionFolder);
    const QString& contentFolder() const { return m_contentFolder; }
    const QString& motionFolder() const { return m_motionFolder; }
    // The hardware data the synthesizer renders with, made once on first use.
    std::shared_ptr<Utilities::UserData> getSynthesizerUserData();
    // Replaces the hardware data by the synthesizer's defaults: a 750 x 290
    // region of interest at the origin, one metre per mouse unit on both
    // sensors, and the pixel size above.
    void createSynthesizerUserData();

private:
    QString m_contentFolder;
    QString m_motionFolder;
    std::shared_ptr<Utilities::UserData> m_userData;
};

} // namespace Core
