#pragma once

#include <bluetooth/TransportSettings.h>
#include <device/hwdata/HardwareDataKeys.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace scannersim {
class RunSigningKey;
class ScannerSimulator;
struct SimulatorConfig;
} // namespace scannersim

namespace recordsession {

// A scanner simulator in this process, ready for a session: it listens on a
// socket in a private temporary folder and holds a calibration record signed
// with a key pair made for this run alone, which the process verifies
// against while the object lives. Throws std::runtime_error when it cannot
// be set up. Restores the transport and key settings it replaced.
class SimulatedScanner {
public:
    // `adjust` changes the simulator's settings before it is made (its page,
    // for one).
    explicit SimulatedScanner(const std::function<void(scannersim::SimulatorConfig&)>& adjust = {});
    ~SimulatedScanner();
    SimulatedScanner(const SimulatedScanner&) = delete;
    SimulatedScanner& operator=(const SimulatedScanner&) = delete;

    // The address to connect to.
    const std::string& address() const { return m_address; }
    scannersim::ScannerSimulator& simulator() { return *m_simulator; }

private:
    std::filesystem::path m_folder;
    std::string m_address = "02:51:50:00:00:01";
    bluetooth::TransportSettings m_previousTransport;
    Utilities::HardwareDataKeySettings m_previousKeys;
    std::unique_ptr<scannersim::RunSigningKey> m_key;
    std::unique_ptr<scannersim::ScannerSimulator> m_simulator;
};

} // namespace recordsession
