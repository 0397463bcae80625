/*
 * Builds a calibration record from fixed values and the simulator's own camera and motion
 * constants, then puts it, signed, into the simulated device's memory. The record is serialised to
 * an archive, signed, framed together with its signature and loaded at kHardwareDataAddress.
 * RunSigningKey makes a fresh RSA pair in a folder of its own, which it removes when it ends. A
 * key, file or signature that cannot be made throws std::runtime_error.
 */
#include "scannersim/SimulatedCalibration.h"

#include "scannersim/CameraModel.h"
#include "scannersim/MotionCounters.h"
#include "scannersim/PageTruth.h"
#include "scannersim/PrivateFolder.h"
#include "scannersim/ScannerSimulator.h"

#include <device/hwdata/HardwareDataBlock.h>
#include <device/hwdata/HardwareDataSerializer.h>
#include <device/hwdata/HardwareDataSignature.h>
#include <device/hwdata/UserData.h>

#include <QByteArray>
#include <QString>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <stdexcept>
#include <string>

namespace scannersim {

namespace fs = std::filesystem;

namespace {

// The pass phrase chooses what is written: an empty one gives the public half in the clear, any
// other the private key encrypted with AES-256-CBC. A caller that wants the private key must
// therefore never pass an empty phrase.
void writePem(const fs::path& path, EVP_PKEY* key, const std::string& passPhrase)
{
    BIO* bio = BIO_new_file(path.c_str(), "w");
    const bool written = bio
        && (passPhrase.empty() ? PEM_write_bio_PUBKEY(bio, key) == 1
                               : PEM_write_bio_PrivateKey(bio, key, EVP_aes_256_cbc(),
                                     reinterpret_cast<const unsigned char*>(passPhrase.data()),
                                     static_cast<int>(passPhrase.size()), nullptr, nullptr)
                    == 1);
    // Freed before the throw, so neither outcome leaks the file; BIO_free accepts the null left by
    // a failed open.
    BIO_free(bio);
    if (!written)
        throw std::runtime_error("cannot write the simulated scanner's key " + path.string());
}

// The sensor window the scanner streams: 640 x 320 from sensor row 80, the
// middle of its 640 x 480 sensor, so the window's centre is the camera's.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 320;

} // namespace

Utilities::UserData simulatedCalibration()
{
    Utilities::UserData record;
    record.infoParams().setProduct(7);
    record.roiParams().setRoi(0, 0, kWindowWidth, kWindowHeight);
    // Tied to the window height: 80 + 320 / 2 = 240, half of the sensor's 480 rows. Another height
    // needs (480 - height) / 2 here.
    record.roiParams().setYBaseOffset(80);
    record.undistortionParams().setPixelSize(kMetresPerCameraPixel);
    record.colorParams().setExposureTimeUs(2500);
    record.colorParams().setImagerGain(2.0);
    record.colorParams().setGains(140, 120, 100);
    // The shading calibration: a grid of samples over the whole frame taken
    // against a dark and a bright target, as a real scanner stores them.
    Utilities::SamplingPointList dark;
    Utilities::SamplingPointList bright;
    // Both ends are included, so the grid reaches the frame's edges: 13 rows of 17 samples, 221
    // for each target, at the same positions in both lists.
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
    const MotionParameters motion;
    record.sensorParams().setMetersPerMouseUnit(motion.metresPerLaserCount, motion.metresPerLaserCount);
    record.sensorParams().setGyroDegPerStep(motion.radiansPerGyroStep);
    // The simulator's laser is at the camera centre.
    const cv::Point2d centre = cameraCentre(record);
    // cameraCentre() was given the record as filled so far, so the setters it depends on must stay
    // above that call.
    record.sensorParams().setCamToLeftMouseVec(centre.x, centre.y);
    return record;
}

RunSigningKey::RunSigningKey()
    : m_folder(makePrivateFolder("qp-scanner-key"))
{
    // The destructor does not run when the constructor throws, so the outer catch has to remove
    // the folder itself.
    try {
        unsigned char random[24];
        if (RAND_bytes(random, sizeof random) != 1)
            throw std::runtime_error("no random bytes for the simulated scanner's key");
        // Hex turns the 24 bytes into 48 printable characters, never an empty string, so
        // writePem() takes its private key branch.
        const std::string passPhrase
            = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex().toStdString();
        EVP_PKEY* key = EVP_RSA_gen(2048);
        if (!key)
            throw std::runtime_error("cannot make the simulated scanner's key");
        try {
            writePem(m_folder / "private.pem", key, passPhrase);
            writePem(publicKey(), key, std::string());
        } catch (...) {
            EVP_PKEY_free(key);
            throw;
        }
        EVP_PKEY_free(key);
        // The settings hold paths, not the keys, so they are of use only while this object, and
        // with it the folder, exists.
        m_settings.privateKeyLocation = QString::fromStdString((m_folder / "private.pem").string());
        // Called more than once: each call returns a copy.
        m_settings.passPhrase = [passPhrase] { return passPhrase; }; // NOLINT(performance-no-automatic-move)
        m_settings.publicKeyLocation = QString::fromStdString(publicKey().string());
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        throw;
    }
}

RunSigningKey::~RunSigningKey()
{
    // With an error_code a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::vector<std::uint8_t> simulatedHardwareDataBlock(const Utilities::HardwareDataKeySettings& key)
{
    const QByteArray archive = Utilities::HardwareDataSerializer::toString(simulatedCalibration());
    QByteArray signature;
    QByteArray block;
    // The order matters: framing needs the signature that the first call fills in, and is skipped
    // when signing fails.
    if (signHardwareData(archive, signature, key) != 0
        || Utilities::HardwareDataBlock::frame(archive + signature, block) != 0)
        throw std::runtime_error("cannot sign the simulated scanner's calibration");
    return std::vector<std::uint8_t>(block.begin(), block.end());
}

void holdSimulatedCalibration(ScannerSimulator& simulator, const Utilities::HardwareDataKeySettings& key)
{
    // Built before modify() is called, so a failure to sign leaves the device's memory as it was.
    const std::vector<std::uint8_t> block = simulatedHardwareDataBlock(key);
    simulator.modify([&](CommandResponder& device) { device.memory().load(kHardwareDataAddress, block); });
}

} // namespace scannersim
