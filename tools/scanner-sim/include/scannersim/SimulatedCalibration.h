#pragma once

#include <device/hwdata/HardwareDataKeys.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Utilities {
class UserData;
} // namespace Utilities

namespace scannersim {

class ScannerSimulator;

// Where a wireless scanner keeps its hardware-data block in its memory.
constexpr std::uint32_t kHardwareDataAddress = 0x1000;

// A key pair made for one run alone, in a private temporary folder (mode
// 0700) that goes with the object. The simulated calibration is signed with
// it; a host that is to check the signature verifies against publicKey(),
// as it would against the maker's. Throws std::runtime_error when it cannot
// be made.
class RunSigningKey {
public:
    RunSigningKey();
    ~RunSigningKey();
    RunSigningKey(const RunSigningKey&) = delete;
    RunSigningKey& operator=(const RunSigningKey&) = delete;

    const Utilities::HardwareDataKeySettings& settings() const { return m_settings; }
    std::filesystem::path publicKey() const { return m_folder / "public.pem"; }

private:
    std::filesystem::path m_folder;
    Utilities::HardwareDataKeySettings m_settings;
};

// The hardware-data block of a simulated wireless scanner, byte for byte as
// the device holds it: the archived calibration, its signature under the
// key, framed with length and checksum. The calibration names the product,
// streams a 640 x 320 window from the middle of the 640 x 480 sensor, holds
// camera settings and a shading calibration, and scales and places the
// motion sensors as the simulator moves (its MotionParameters, the laser at
// the camera centre). Throws std::runtime_error when it cannot be signed.
// The calibration record itself (unsigned), for tools that make this
// scanner's frames without its memory.
Utilities::UserData simulatedCalibration();
std::vector<std::uint8_t> simulatedHardwareDataBlock(const Utilities::HardwareDataKeySettings& key);

// Stores that block in the simulator's device memory.
void holdSimulatedCalibration(ScannerSimulator& simulator, const Utilities::HardwareDataKeySettings& key);

} // namespace scannersim
