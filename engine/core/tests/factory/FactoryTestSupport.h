#pragma once

// Shared fixtures of the factory tests: a temporary home for the settings
// the chain is configured from, hardware data with known values, and
// writers of dataset and motion folders.

#include "core/factory/ProcessConfigSets.h"

#include <config/ConfigCore.h>
#include <config/ConfigDriver.h>
#include <config/ConfigManager.h>
#include <config/ConfigVis.h>
#include <device/hwdata/UserData.h>
#include <device/record/RecordingFolder.h>
#include <foundation/pose/CovPose.h>
#include <imgproc/frames/PoseImage.h>
#include <settings/TypedSettings.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace factorytest {

// The program-wide configuration sets bind to the settings store of the
// home they are first used in, so every factory test shares one temporary
// home for the whole run; each test starts from the built-in values.
class FactoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }

    static void resetSettings();
    static void setCore(const Utilities::ConfigKey& key, const QVariant& value);
    // Writes a Driver-set value where the current profile reads it.
    static void setDriver(const Utilities::ConfigKey& key, const QVariant& value);
};

// A 160 x 120 region of interest with clip offsets (4, 6, 8, 10), 0.1 mm
// pixels and a flat colour calibration.
std::shared_ptr<Utilities::UserData> makeUserData(int product = 1);

// A grey frame of the size with its pose.
std::shared_ptr<Utilities::PoseImage> makeFrame(int width, int height, int value, double x);

// Writes a dataset folder: hardware data, the information file with the
// given entries (empty text: left out) and `frames` frames in the frame
// list of the gate (1 or 2).
struct DatasetLayout {
    std::string recorderGate = "1";
    std::string mouseModel = "4";
    int frameListGate = 1;
    int frames = 3;
    bool writeUserData = true;
    bool writeInfo = true;
};
void writeDataset(
    const std::filesystem::path& folder, const DatasetLayout& layout, const Utilities::UserData& userData);

// A covariance-pose file of the records.
void writeCovPoses(
    const std::filesystem::path& path, const std::vector<Utilities::Types::Basic::CovPose>& poses);
Utilities::Types::Basic::CovPose covPose(double x, double y, double phi, double varianceX);

} // namespace factorytest
