#include "recordsession/SimulatedScanner.h"

#include <device/hwdata/HardwareDataBlock.h>
#include <device/hwdata/HardwareDataSerializer.h>
#include <device/hwdata/HardwareDataSignature.h>
#include <device/hwdata/UserData.h>
#include <scannersim/PageTruth.h>
#include <scannersim/ScannerSimulator.h>

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavutil/log.h>
}

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace recordsession {

namespace fs = std::filesystem;

namespace {

// Where the scanner keeps its hardware-data block.
constexpr std::uint32_t kHardwareDataAddress = 0x1000;

fs::path makePrivateFolder()
{
    std::string pattern = (fs::temp_directory_path() / "qp-record-session-XXXXXX").string();
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    if (!mkdtemp(text.data())) // mode 0700: the run's private key lives here
        throw std::runtime_error("cannot make a temporary folder for the simulated scanner");
    return fs::path(text.data());
}

void writePem(const fs::path& path, EVP_PKEY* key, const std::string& passPhrase)
{
    BIO* bio = BIO_new_file(path.c_str(), "w");
    const bool written = bio
        && (passPhrase.empty() ? PEM_write_bio_PUBKEY(bio, key) == 1
                               : PEM_write_bio_PrivateKey(bio, key, EVP_aes_256_cbc(),
                                     reinterpret_cast<const unsigned char*>(passPhrase.data()),
                                     static_cast<int>(passPhrase.size()), nullptr, nullptr)
                    == 1);
    BIO_free(bio);
    if (!written)
        throw std::runtime_error("cannot write the simulated scanner's key " + path.string());
}

// A key pair of this run: the simulated record is signed with it, and the
// process checks hardware data against it as it would against the maker's.
Utilities::HardwareDataKeySettings makeRunKeys(const fs::path& folder)
{
    unsigned char random[24];
    if (RAND_bytes(random, sizeof random) != 1)
        throw std::runtime_error("no random bytes for the simulated scanner's key");
    const std::string passPhrase
        = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex().toStdString();
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key)
        throw std::runtime_error("cannot make the simulated scanner's key");
    try {
        writePem(folder / "private.pem", key, passPhrase);
        writePem(folder / "public.pem", key, std::string());
    } catch (...) {
        EVP_PKEY_free(key);
        throw;
    }
    EVP_PKEY_free(key);
    Utilities::HardwareDataKeySettings keys;
    keys.privateKeyLocation = QString::fromStdString((folder / "private.pem").string());
    keys.passPhrase = [passPhrase] { return passPhrase; };
    keys.publicKeyLocation = QString::fromStdString((folder / "public.pem").string());
    return keys;
}

// The sensor window the scanner streams: 640 x 320 from sensor row 80, the
// middle of its 640 x 480 sensor, so the window's centre is the camera's.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 320;

// Where the laser sits in the engine's camera frame, in metres. The
// simulator's laser is at the camera centre, which is the middle of the
// window: view pixel (kWindowHeight / 2, kWindowWidth / 2), the view being
// the window's transpose. The engine cuts the clip offsets (left, top,
// right, bottom of the window) off its image and puts pixel (u, v) of the
// cut view at pixel size times (u + 1/2 + bottom offset, v + 1/2 + left
// offset); the cut view starts at the top offset and the left offset.
void placeLaserAtCameraCentre(Utilities::UserData& record)
{
    const QList<int> clip = record.colorParams().clipOffsetList();
    const double top = clip.size() == 4 ? clip[1] : 0;
    const double bottom = clip.size() == 4 ? clip[3] : 0;
    const double s = record.undistortionParams().pixelSize();
    record.sensorParams().setCamToLeftMouseVec(
        s * (kWindowHeight / 2.0 - top + bottom + 0.5), s * (kWindowWidth / 2.0 + 0.5));
}

// A wireless scanner's calibration: its product, a 640 x 320 region in the
// sensor's middle, camera settings, the simulated camera's pixel size and
// sensor scalings and placing that match the simulator's movement (800
// counts per inch, 0.0005 rad a gyro step, the laser at the camera centre).
Utilities::UserData simulatedCalibration()
{
    Utilities::UserData record;
    record.infoParams().setProduct(7);
    record.roiParams().setRoi(0, 0, kWindowWidth, kWindowHeight);
    record.roiParams().setYBaseOffset(80);
    record.undistortionParams().setPixelSize(scannersim::kMetresPerCameraPixel);
    record.colorParams().setExposureTimeUs(2500);
    record.colorParams().setImagerGain(2.0);
    record.colorParams().setGains(140, 120, 100);
    // The shading calibration: a grid of samples over the whole frame taken
    // against a dark and a bright target, as a real scanner stores them.
    Utilities::SamplingPointList dark;
    Utilities::SamplingPointList bright;
    for (short y = 0; y <= 480; y += 40) {
        for (short x = 0; x <= 640; x += 40) {
            Utilities::SamplingPoint sample;
            sample.x = x;
            sample.y = y;
            sample.values = {{24, 24, 24}};
            dark.push_back(sample);
            sample.values = {{228, 228, 228}};
            bright.push_back(sample);
        }
    }
    record.colorParams().setSamplingPoints({dark, bright});
    const scannersim::MotionParameters motion;
    record.sensorParams().setMetersPerMouseUnit(motion.metresPerLaserCount, motion.metresPerLaserCount);
    record.sensorParams().setGyroDegPerStep(motion.radiansPerGyroStep);
    placeLaserAtCameraCentre(record);
    return record;
}

std::vector<std::uint8_t> signedBlock(
    const Utilities::UserData& record, const Utilities::HardwareDataKeySettings& keys)
{
    const QByteArray archive = Utilities::HardwareDataSerializer::toString(record);
    QByteArray signature;
    QByteArray block;
    if (signHardwareData(archive, signature, keys) != 0
        || Utilities::HardwareDataBlock::frame(archive + signature, block) != 0)
        throw std::runtime_error("cannot sign the simulated scanner's calibration");
    return std::vector<std::uint8_t>(block.begin(), block.end());
}

} // namespace

SimulatedScanner::SimulatedScanner()
    : m_folder(makePrivateFolder())
    , m_previousTransport(bluetooth::transportSettings())
    , m_previousKeys(Utilities::hardwareDataKeySettings())
{
    try {
        const Utilities::HardwareDataKeySettings keys = makeRunKeys(m_folder);
        const std::vector<std::uint8_t> block = signedBlock(simulatedCalibration(), keys);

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
        m_simulator = std::make_unique<scannersim::ScannerSimulator>(config);
        m_simulator->modify(
            [&](scannersim::CommandResponder& device) { device.memory().load(kHardwareDataAddress, block); });
        if (!m_simulator->listen(m_address))
            throw std::runtime_error("the scanner simulator cannot listen in " + m_folder.string());
    } catch (...) {
        m_simulator.reset();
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
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

} // namespace recordsession
