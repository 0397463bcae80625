#include "recordsession/SimulatedScanner.h"

#include <scannersim/PrivateFolder.h>
#include <scannersim/ScannerSimulator.h>
#include <scannersim/SimulatedCalibration.h>

extern "C" {
#include <libavutil/log.h>
}

#include <stdexcept>

namespace recordsession {

namespace fs = std::filesystem;

SimulatedScanner::SimulatedScanner(const std::function<void(scannersim::SimulatorConfig&)>& adjust)
    : m_folder(scannersim::makePrivateFolder("qp-record-session"))
    , m_previousTransport(bluetooth::transportSettings())
    , m_previousKeys(Utilities::hardwareDataKeySettings())
{
    try {
        m_key = std::make_unique<scannersim::RunSigningKey>();
        const Utilities::HardwareDataKeySettings& keys = m_key->settings();

        bluetooth::TransportSettings transport = m_previousTransport;
        transport.socketFolder = m_folder;
        bluetooth::setTransportSettings(transport);
        Utilities::setHardwareDataKeySettings(keys);

        av_log_set_level(AV_LOG_ERROR); // the simulator's encoder statistics are no news here
        scannersim::SimulatorConfig config;
        config.frameRate = 30;
        config.bitRate = 2000;
        // A scanner with current firmware: the engine upgrades older ones,
        // and no firmware image ships with a build.
        config.device.firmwareVersion = config.device.upgradedFirmwareVersion;
        // Each frame carries its number, for checks that match the engine's
        // frames with the simulator's truth. The stamp sits in the frame's
        // top rows, which the engine's clip offsets cut away before
        // tracking and blending.
        config.stampFrameNumbers = true;
        if (adjust)
            adjust(config);
        m_simulator = std::make_unique<scannersim::ScannerSimulator>(config);
        scannersim::holdSimulatedCalibration(*m_simulator, keys);
        if (!m_simulator->listen(m_address))
            throw std::runtime_error("the scanner simulator cannot listen in " + m_folder.string());
    } catch (...) {
        m_simulator.reset();
        m_key.reset();
        bluetooth::setTransportSettings(m_previousTransport);
        Utilities::setHardwareDataKeySettings(m_previousKeys);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        throw;
    }
}

SimulatedScanner::~SimulatedScanner()
{
    m_simulator->stop();
    m_simulator.reset();
    bluetooth::setTransportSettings(m_previousTransport);
    Utilities::setHardwareDataKeySettings(m_previousKeys);
    m_key.reset();
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

} // namespace recordsession
