/*
 * Turns a planned sweep into a recording folder by running the HAL synthesizer over it and saving
 * what comes out. The page picture and the motion files are written first, because the synthesizer
 * is pointed at that folder when it is built. Frames are then pulled through a chain: the recorder
 * asks the tagger, which asks the synthesizer, and the tagger swaps the synthesizer's motion for
 * the camera's before the recorder keeps it. Each picture goes to disk inside the loop; motions,
 * hardware data, true poses and the settings summary follow once the loop has ended.
 */
#include "synthesize/SweepRecording.h"

#include "TrueMotionSample.h"

#include <config/ConfigManager.h>
#include <config/ConfigSynthesizer.h>
#include <device/hal/FrameLabels.h>
#include <device/hal/HalAdapter.h>
#include <device/hal/HalDummy.h>
#include <device/hwdata/UserData.h>
#include <device/record/DatasetFiles.h>
#include <device/record/HalRecorder.h>
#include <device/record/HalSynthesizer.h>

#include <boost/property_tree/ptree.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <scannersim/CameraModel.h>
#include <scannersim/SimulatedCalibration.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace synthesize {

namespace fs = std::filesystem;
using Utilities::Types::Basic::CovPose;

namespace {

// Hands each synthesised frame on as the simulated scanner reports it: its
// motion in the engine's camera frame, with whatever mouse noise the
// synthesizer added to its own motion, and the sample a perfect sensor
// would give for it (the true motion).
class CameraMotionTagger : public Hal::HalAdapter {
public:
    CameraMotionTagger(std::shared_ptr<Hal::HalAbstract> hal, const SweepPlan& plan)
        : HalAdapter(std::move(hal))
        , m_plan(plan)
    {
    }

    int getFrontImage(Hal::ImageSlot& image, bool noDrop, bool blocking) override
    {
        const int result = m_hal->getFrontImage(image, noDrop, blocking);
        // An error or an empty slot goes on unchanged; either one ends the writing loop.
        if (result != 0 || !image)
            return result;
        // The frame number is the index into the plan, so the numbering has to start at 0 and
        // follow the plan's order. The bound is tested on cameraMotions alone; the planners give
        // motions the same length.
        const auto index = static_cast<std::size_t>(image->frameNumber());
        if (index >= m_plan.cameraMotions.size())
            return result;
        const Utilities::Types::Basic::pose2& truth = m_plan.cameraMotions[index];
        CovPose reported = image->pose();
        // What the synthesizer reported minus what was planned is its mouse noise, which is
        // carried over onto the camera's true motion. With no turn, a planned x of 0.0030 reported
        // as 0.0031 makes a true 0.0028 come out as 0.0029. Without noise the difference is zero
        // and the truth is reported.
        reported.pose = truth + (reported.pose - m_plan.motions[index].pose);
        const auto sample = std::make_shared<TrueMotionSample>(truth, image->timestamp());
        image = Hal::makePoseImage(image->image(), reported, image->frameNumber(), image->timestamp(),
            Hal::FrameLabels::of(*image), sample);
        return result;
    }

private:
    // Held by reference: the plan must outlive the tagger.
    const SweepPlan& m_plan;
};

// The classic locale keeps the decimal point a point whatever the user's locale, and 17
// significant digits let a double be read back exactly. Used as a temporary, the stream closes its
// file at the end of the statement, so the file is complete before the next step.
std::ofstream openText(const fs::path& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("Cannot write " + path.string());
    out.imbue(std::locale::classic());
    out << std::setprecision(17);
    return out;
}

void prepareFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::exists(folder, error)) {
        if (!fs::is_directory(folder, error))
            throw std::runtime_error(folder.string() + " is not a folder");
        if (!fs::is_empty(folder, error))
            throw std::runtime_error("The output folder " + folder.string() + " is not empty");
        return;
    }
    // Also reached when the existence test itself failed; the reason is then reported from here.
    if (!fs::create_directories(folder, error))
        throw std::runtime_error("Cannot create " + folder.string() + ": " + error.message());
}

// Sets the synthesizer's mouse noise for one recording and puts the
// setting back as it was.
class MouseNoiseSetting {
public:
    explicit MouseNoiseSetting(bool enabled)
        : m_config(GenericSingleton<Utilities::ConfigManager>::instance()->getConfigSynthesizer())
        , m_before(m_config->mouseNoiseEnabled())
    {
        m_config->set(Utilities::ConfigSynthesizer::keys().mouseNoiseEnabled, enabled, false);
    }
    // Runs on exceptions too, so a failed recording does not leave the profile changed.
    ~MouseNoiseSetting()
    {
        m_config->set(Utilities::ConfigSynthesizer::keys().mouseNoiseEnabled, m_before, false);
    }
    // A copy would put the setting back when it died, while the first object still relied on it.
    MouseNoiseSetting(const MouseNoiseSetting&) = delete;
    MouseNoiseSetting& operator=(const MouseNoiseSetting&) = delete;

private:
    // Must stay declared before m_before, which is initialised by reading through it.
    std::shared_ptr<Utilities::ConfigSynthesizer> m_config;
    bool m_before;
};

} // namespace

std::size_t writeSweepRecording(const RecordingSettings& settings)
{
    // Checked before the folder is touched, so a refused picture leaves nothing behind.
    if (settings.content.empty() || settings.content.type() != CV_8UC3)
        throw std::invalid_argument("the content must be an 8-bit colour picture");
    const fs::path folder(settings.folder);
    prepareFolder(folder);
    const std::string base = folder.string();

    if (!cv::imwrite((folder / "content.png").string(), settings.content))
        throw std::runtime_error("Cannot write " + (folder / "content.png").string());
    openText(folder / "content_info.json") << "{\n    \"resolution\": " << settings.resolution << "\n}\n";
    const SweepPlan& plan = settings.plan;
    openText(folder / "motion_info.json") << "{\n    \"initialPose\": {\n        \"x\": " << plan.initialX
                                          << ",\n        \"y\": " << plan.initialY
                                          << ",\n        \"phi\": " << plan.initialPhi << "\n    }\n}\n";
    // Both files get the same planned motions, in the synthesizer's terms rather than the
    // camera's.
    Hal::saveCovPoseList(base, Hal::RecordingFiles::kPreprocessorPoses, plan.motions);
    Hal::saveCovPoseList(base, Hal::RecordingFiles::kFastTrackPoses, plan.motions);

    // The simulated wireless scanner's calibration, for the window and
    // pixel size asked for: the engine treats the frames as that scanner's.
    const Utilities::UserData record = calibrationFor(settings.frameSize, settings.pixelSize);
    // Lives until the function returns, so it covers the synthesizer's whole run and the summary
    // written at the end.
    const MouseNoiseSetting noise(settings.mouseNoise);

    boost::property_tree::ptree motion;
    motion.put("initialPose.x", plan.initialX);
    motion.put("initialPose.y", plan.initialY);
    motion.put("initialPose.phi", plan.initialPhi);
    // Handed over empty and read after the loop, when it holds the synthesizer's true poses.
    Hal::HalSynthesizer::TruePoseList truePoses;
    const auto device = std::make_shared<Hal::HalDummy>(settings.frameSize.width, settings.frameSize.height);
    const auto synthesizer = std::make_shared<Hal::HalSynthesizer>(
        device, record, QString::fromStdString(base), plan.motions, motion, truePoses);
    // Frames as fast as they can be made.
    synthesizer->setSpeed(100);
    Hal::HalRecorder recorder(
        std::make_shared<CameraMotionTagger>(synthesizer, plan), Hal::HalRecorder::ERecordMode_Driver, false);
    if (!synthesizer->hasContent())
        throw std::runtime_error("The synthesizer could not read the content picture");

    // Frames go to disk as they come; the recorder keeps their poses and samples.
    recorder.startVideo();
    // The synthesizer's frame turned a quarter clockwise is the camera's
    // view; the scanner delivers the view's transpose.
    Hal::ImageSlot frame;
    std::size_t count = 0;
    cv::Mat view;
    cv::Mat delivered;
    while (recorder.getFrontImage(frame, false, true) == 0 && frame) {
        const fs::path path = folder / Hal::numberedImageName(count);
        // For a 640 x 320 frame, pixel (0, 0) goes to (319, 0) in the 320 x 640 view, and the
        // transpose brings it to (0, 319) in a 640 x 320 picture again.
        cv::rotate(frame->image().image().mat(), view, cv::ROTATE_90_CLOCKWISE);
        scannersim::frameOfView(view, delivered);
        if (!cv::imwrite(path.string(), delivered))
            throw std::runtime_error("Cannot write " + path.string());
        ++count;
    }
    recorder.stopVideo(false);
    recorder.saveData(base);
    // The engine replays the folder with the hardware data the frames were made with.
    Hal::saveDatasetFiles(
        base, record, static_cast<int>(scannersim::kDeviceModel), Hal::DatasetGate::kDriver);

    Hal::CovPoseList truth;
    std::vector<std::uint64_t> timestamps;
    truth.reserve(truePoses.size());
    for (std::size_t i = 0; i < truePoses.size(); ++i) {
        truth.push_back(CovPose(truePoses[i], {}));
        // The timestamps here are frame indices, not clock times.
        timestamps.push_back(i);
    }
    Hal::saveCovPoseList(base, SweepFiles::kGroundTruth, truth, timestamps);

    const auto config = GenericSingleton<Utilities::ConfigManager>::instance()->getConfigSynthesizer();
    // The flags are spelled out because a stream would print them as 1 or 0, which are not JSON
    // booleans.
    openText(folder / SweepFiles::kSynthesisInfo)
        << "{\n    \"frames\": " << count << ",\n    \"frameWidth\": " << settings.frameSize.width
        << ",\n    \"frameHeight\": " << settings.frameSize.height
        << ",\n    \"pixelSize\": " << settings.pixelSize << ",\n    \"resolution\": " << settings.resolution
        << ",\n    \"mouseNoiseEnabled\": " << (config->mouseNoiseEnabled() ? "true" : "false")
        << ",\n    \"mouseNoiseSeed\": " << config->mouseNoiseSeed()
        << ",\n    \"imageSmoothingEnabled\": " << (config->imageSmoothingEnabled() ? "true" : "false")
        << ",\n    \"smoothingSigma\": " << config->smoothingSigma() << "\n}\n";
    return count;
}

} // namespace synthesize
