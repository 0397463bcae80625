#include "core/factory/ReplayerPolicies.h"

#include "core/factory/RecorderManager.h"

#include <device/hwdata/UserData.h>
#include <device/record/HalReplayer.h>
#include <device/record/HalSynthesizer.h>
#include <device/record/RecordingFolder.h>
#include <tracking/fasttrack/FastTrackReplayer.h>

#include <boost/property_tree/json_parser.hpp>

#include <QFileInfo>

#include <stdexcept>

namespace Core {

namespace {

HalPtr replayAtGate(const HalPtr& hal, const RecorderManagerPtr& manager, std::int32_t gate)
{
    if (manager->replayGate() != gate)
        return hal;
    auto replayer = manager->recording() ? std::make_shared<Hal::HalReplayer>(hal, manager->recording())
                                         : std::make_shared<Hal::HalReplayer>(hal, manager->frames());
    manager->addReplayer(replayer, gate, -1);
    return replayer;
}

// The synthesizer reads the manager's pose list through a reference; the
// list is kept alive here for as long as the synthesizer, whichever of the
// two the engine releases first. A base, so that it outlives the
// synthesizer's own destruction.
struct PoseListKeeper {
    std::shared_ptr<RecorderManager::PoseList> poses;
};

class KeepingHalSynthesizer : private PoseListKeeper, public Hal::HalSynthesizer {
public:
    KeepingHalSynthesizer(const HalPtr& hal, const Utilities::UserData& userData,
        const QString& contentFolder, const Hal::CovPoseList& path, const boost::property_tree::ptree& motion,
        std::shared_ptr<RecorderManager::PoseList> poses)
        : PoseListKeeper{std::move(poses)}
        , Hal::HalSynthesizer(hal, userData, contentFolder, path, motion, *PoseListKeeper::poses)
    {
    }
};

std::string requireFile(const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo::exists(path))
        throw std::runtime_error(std::string(name) + " does not exist.");
    return path.toStdString();
}

} // namespace

HalPtr ReplayerPolicy::createDriverReplayer(const HalPtr& hal, const RecorderManagerPtr& manager) const
{
    return replayAtGate(hal, manager, ERecorderGate_Driver);
}

HalPtr ReplayerPolicy::createImageBouncerReplayer(const HalPtr& hal, const RecorderManagerPtr& manager) const
{
    return replayAtGate(hal, manager, ERecorderGate_ImageBouncer);
}

FastTrackPtr ReplayerPolicy::createFastTrackReplayer(
    const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager) const
{
    if (manager->replayGate() != ERecorderGate_FastTrack)
        return fastTrack;
    auto replayer = std::make_shared<FastTrackReplayer>(fastTrack, manager->frames());
    manager->addReplayer(replayer, ERecorderGate_FastTrack, -1);
    return replayer;
}

HalPtr SynthesizerReplayerPolicy::createDriverReplayer(const HalPtr& hal, const RecorderManagerPtr& manager)
{
    const std::string preprocessorPath = requireFile(m_motionFolder, Hal::RecordingFiles::kPreprocessorPoses);
    const std::string fastTrackPath = requireFile(m_motionFolder, Hal::RecordingFiles::kFastTrackPoses);
    Hal::CovPoseList preprocessorPoses;
    Hal::CovPoseList path;
    Hal::readCovPoseFile(preprocessorPath, preprocessorPoses);
    Hal::readCovPoseFile(fastTrackPath, path);
    if (preprocessorPoses.size() != path.size())
        throw std::runtime_error("Invalid motion dataset detected, aborting.");
    // The fast track's poses are the better path; the preprocessor's records
    // carry the covariances the synthesizer's noise follows.
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i].covariance = preprocessorPoses[i].covariance;

    boost::property_tree::ptree motion;
    boost::property_tree::read_json(
        (m_motionFolder + QStringLiteral("/motion_info.json")).toLocal8Bit().toStdString(), motion);

    const std::shared_ptr<Utilities::UserData> userData = getSynthesizerUserData();
    auto synthesizer = std::make_shared<KeepingHalSynthesizer>(
        hal, *userData, m_contentFolder, path, motion, manager->poses());
    manager->addReplayer(synthesizer, ERecorderGate_Driver, static_cast<std::int32_t>(path.size()));
    return synthesizer;
}

void SynthesizerReplayerPolicy::setSynthesizerFolders(
    const QString& contentFolder, const QString& motionFolder)
{
    m_contentFolder = contentFolder;
    m_motionFolder = motionFolder;
}

std::shared_ptr<Utilities::UserData> SynthesizerReplayerPolicy::getSynthesizerUserData()
{
    if (!m_userData)
        createSynthesizerUserData();
    return m_userData;
}

void SynthesizerReplayerPolicy::createSynthesizerUserData()
{
    m_userData = std::make_shared<Utilities::UserData>();

    Utilities::RoiParams roi;
    roi.setRoi(0, 0, kRoiWidth, kRoiHeight);
    roi.setYBaseOffset(0);
    m_userData->setRoiParams(roi);

    Utilities::SensorParams sensor;
    sensor.setMetersPerMouseUnit(1.0, 1.0);
    m_userData->setSensorParams(sensor);

    Utilities::UndistortionParams undistortion;
    undistortion.setPixelSize(kPixelSize);
    m_userData->setUndistortionParams(undistortion);
}

} // namespace Core
