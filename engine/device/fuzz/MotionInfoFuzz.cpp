// The property tree's JSON reader still declares Boost's old global placeholders.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include "DeviceFuzzEntries.h"
#include "FuzzApplication.h"
#include "KeptState.h"
#include "ScratchFolder.h"

#include "device/hal/HalDummy.h"
#include "device/hwdata/UserData.h"
#include "device/record/HalSynthesizer.h"

#include <config/ConfigManager.h>
#include <foundation/timing/WallClock.h>
#include <settings/TemporarySettingsFolders.h>

#include <boost/property_tree/json_parser.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <optional>
#include <sstream>

namespace qpfuzz {

namespace {

// Stands in for the motion text when the content info is under test, so a parse or key failure on
// it counts as an error.
const char* const kValidMotion = R"({"initialPose": {"x": 0.001, "y": 0.002, "phi": 0.3}})";
const char* const kValidContentInfo = R"({"resolution": 350})";

// Settings folders of their own for the synthesizer's settings set, and a
// content picture.
struct Scene {
    Scene()
    {
        // The folders member is constructed before this body runs, so the temporary settings
        // folders are in place by now.
        ensureApplication();
        cv::imwrite(scratchFolder() + "/content.png", cv::Mat(40, 50, CV_8UC3, cv::Scalar(30, 90, 150)));
    }
    platform::settings::TemporarySettingsFolders folders;
};

} // namespace

// The first byte's parity picks which JSON text comes from the input: bytes 00 7B 7D test "{}" as
// the motion, 01 7B 7D test it as the content info. False means a broken expectation; a refused
// motion under test is a pass.
bool motionInfo(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return true;
    const bool motionUnderTest = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<Scene> local;
    keptState(local);
    const std::string contentInfo = motionUnderTest ? std::string(kValidContentInfo) : text;
    writeScratchFile(
        "content_info.json", reinterpret_cast<const std::uint8_t*>(contentInfo.data()), contentInfo.size());

    // As the synthesizer's replay policy reads the motion folder's file.
    boost::property_tree::ptree motion;
    try {
        std::istringstream in(motionUnderTest ? text : std::string(kValidMotion));
        boost::property_tree::read_json(in, motion);
    } catch (const boost::property_tree::json_parser_error&) {
        return motionUnderTest;
    }

    Utilities::UserData userData;
    Utilities::RoiParams roi;
    roi.setRoi(0, 0, 8, 6);
    userData.setRoiParams(roi);
    Utilities::UndistortionParams undistortion;
    // Metres per pixel at 350 dots per inch, about 0.0000726, matching the resolution in
    // kValidContentInfo.
    undistortion.setPixelSize(0.0254 / 350.0);
    userData.setUndistortionParams(undistortion);
    const Hal::CovPoseList path(2);
    // Filled while frames are rendered, so it is declared before the synthesizer and outlives it.
    Hal::HalSynthesizer::TruePoseList truePoses;
    Utilities::ManualWallClock clock;
    std::unique_ptr<Hal::HalSynthesizer> synthesizer;
    try {
        synthesizer = std::make_unique<Hal::HalSynthesizer>(std::make_shared<Hal::HalDummy>(8, 6), userData,
            QString::fromStdString(scratchFolder()), path, motion, truePoses, clock);
    } catch (const boost::property_tree::ptree_error&) {
        return motionUnderTest; // an initial-pose key missing or no number
    }
    // Holds for arbitrary content info too: a text such as {"resolution": 0} must still end in a
    // positive resolution.
    if (!synthesizer->hasContent() || synthesizer->contentResolution() <= 0)
        return false;

    // Every step renders a frame, wherever the description put the start.
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A fresh slot for each step keeps an earlier frame from passing as the new one.
        Hal::ImageSlot slot;
        if (synthesizer->getFrontImage(slot, false, true) != 0 || !slot)
            return false;
    }
    // One true pose per rendered frame, so two here.
    return truePoses.size() == path.size();
}

} // namespace qpfuzz
