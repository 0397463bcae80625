#pragma once

#include <cstdint>
#include <string>

namespace Utilities {
class UserData;
}

// The engine's own files of a recording folder, which the replay reads
// before it looks at the frames: the information file naming the device
// model and the gate the frames were recorded at, and the device's hardware
// data. Their names are the Core settings "infoFile" (default "info.txt")
// and "userDataFile" (default "userData.bin").
namespace Hal {

// Recorder gates as the information file names them.
namespace DatasetGate {
constexpr std::int32_t kDriver = 1;
constexpr std::int32_t kImageBouncer = 2;
} // namespace DatasetGate

// The information file's text: commented INI with "MouseModel" and
// "RecorderGate".
std::string datasetInfoText(int mouseModel, int recorderGate);

// Writes the information file into folder. Throws std::runtime_error with
// the path when it cannot be written.
void saveDatasetInfo(const std::string& folder, int mouseModel, int recorderGate);

// Writes the hardware data as its text archive into folder. Throws the
// serializer's exceptions.
void saveDatasetUserData(const std::string& folder, const Utilities::UserData& userData);

// Both files: what a tool that writes a recording folder calls so that the
// engine can replay it.
void saveDatasetFiles(
    const std::string& folder, const Utilities::UserData& userData, int mouseModel, int recorderGate);

} // namespace Hal
