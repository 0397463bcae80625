#include "device/hal/HalVantor.h"

#include "HalVantorLog.h"

#include "config/ConfigManager.h"
#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/HardwareDataSignature.h"
#include "device/hwdata/MouseSerialCodec.h"
#include "device/scanner/FirmwareImage.h"
#include "device/scanner/MosaixVantor.h"
#include "foundation/json/Configuration.h"
#include "foundation/util/NewestFiles.h"
#include "veneer/ErrorCodes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace Hal {

namespace {

namespace Codes = pb_utilities::ErrorCodes;

std::string checksumText(std::uint32_t checksum)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", checksum);
    return text;
}

// Device data of this many scanners stay cached; each new one adds a file.
constexpr std::size_t kCachedDevices = 8;

// A cache file's name: the checksum's eight hex digits and ".bin" (the
// firmware image beside them is named otherwise).
bool isCacheFileName(const std::string& name)
{
    return name.size() == 12 && name.compare(8, 4, ".bin") == 0
        && std::all_of(name.begin(), name.begin() + 8,
            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

} // namespace

std::string HalVantor::cachePath(std::uint32_t checksum) const
{
    std::string dir;
    if (m_configuration)
        m_configuration->get("qp_path_dir_hal", dir);
    if (dir.empty())
        return std::string();
    return (std::filesystem::path(dir) / (checksumText(checksum) + ".bin")).string();
}

int HalVantor::readHardwareData(Utilities::UserData& userData)
{
    std::uint32_t checksum = 0;
    int result = m_memory->vantorReadBinaryDataChecksum(checksum);
    if (result != 0) {
        halLog().logError(kHalTag, "vantorReadBinaryDataChecksum returned with error value %d.", result);
        return result;
    }
    if (m_configuration)
        m_configuration->set("hw_data_checksum", checksumText(checksum));
    // No folder, no cache: the data then always comes from the device.
    const std::string path = cachePath(checksum);
    const QString cacheFile = QString::fromStdString(path);

    std::error_code error;
    if (!path.empty() && checksum != 0 && checksum != 0xFFFFFFFFu && std::filesystem::exists(path, error)) {
        halLog().logInfo(kHalTag, "Read HardwareData from file.");
        try {
            // Filled on a copy: a cache file that breaks off half-way leaves nothing behind.
            Utilities::UserData cached(userData);
            Utilities::HardwareDataSerializer::loadFromFile(cached, cacheFile);
            userData = cached;
            return Codes::LIFE_IS_PEACHY;
        } catch (const std::exception&) {
            halLog().logWarning(kHalTag, "Error reading HardwareData from file. Try reading from mouse.");
        }
    }

    result = m_memory->readUserData(userData);
    if (result != 0) {
        halLog().logError(kHalTag, "Error reading HardwareData from the mouse.");
        return result;
    }
    halLog().logInfo(kHalTag, "HardwareData read from the mouse successfully.");
    if (!path.empty() && checksum != 0) {
        try {
            Utilities::HardwareDataSerializer::saveToFile(userData, cacheFile);
            pb_utilities::keepNewestFiles(
                std::filesystem::path(path).parent_path(), isCacheFileName, kCachedDevices);
        } catch (const std::exception&) {
            halLog().logError(kHalTag, "Error writing HardwareData to the file.");
        }
    }
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::ovtWriteHardwareData(const std::shared_ptr<Utilities::UserData>& userData, bool newSerial)
{
    if (!userData)
        return Codes::HAL_NO_HARDWARE_DATA_ERROR;
    const QByteArray data = Utilities::HardwareDataSerializer::toString(*userData);
    QByteArray signature;
    int result = signHardwareData(data, signature);
    if (result != 0) {
        halLog().logError(kHalTag, "Error signing hardwareData.");
        return result;
    }
    result = m_memory->writeUserData(data + signature);
    if (result != 0) {
        halLog().logError(kHalTag, "Error in ovtWriteHardwareData().");
        return result;
    }
    QString serial;
    result = getSerialNumberAsHex(serial, true);
    if (result != 0) {
        halLog().logError(kHalTag, "Error reading the serial number.");
        return result;
    }
    QByteArray fullSerial = MouseSerialCodec::fullSerialFromHex(serial).bytes();
    Utilities::ConfigManager* manager = Utilities::ConfigManager::instance();
    MouseSerialCodec::setVendorId(fullSerial, static_cast<std::uint16_t>(manager->getVendor()));
    MouseSerialCodec::setOdmId(fullSerial, static_cast<std::uint16_t>(manager->getOdm()));
    MouseSerialCodec::setProductId(fullSerial, static_cast<std::uint16_t>(manager->getProduct()));
    // An erased serial gets one made from the calibration itself.
    if (serial.startsWith(QStringLiteral("ffffffffffffffffffff")) || newSerial)
        MouseSerialCodec::setSerialBytes(fullSerial, sha1Digest(data));
    result = m_memory->writeSerial(fullSerial);
    if (result != 0) {
        halLog().logError(kHalTag, "Error writing the serial number.");
        return result;
    }
    result = close();
    if (result != 0) {
        halLog().logError(kHalTag, "Error closing Hal.");
        return result;
    }
    result = open(ProductProfile(m_product), m_forceCalibration);
    if (result != 0) {
        halLog().logError(kHalTag, "Error opening Hal.");
        return result;
    }
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::cleanHardwareData(bool alsoSerial)
{
    int result = m_memory->cleanUserData();
    if (result != 0) {
        halLog().logError(kHalTag, "Error cleaning hardware data.");
        return result;
    }
    if (alsoSerial) {
        result = m_memory->eraseSerial();
        if (result != 0) {
            halLog().logError(kHalTag, "Error cleaning serial number.");
            return result;
        }
    }
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::getSerialNumberAsHex(QString& serial, bool)
{
    std::uint8_t* bytes = nullptr;
    int length = 0;
    const int result = m_memory->readSerial(bytes, length);
    if (result != 0)
        return result;
    serial = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), length).toHex());
    std::free(bytes);
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::writeSerialNumber(const QByteArray& fullSerial)
{
    const int result = m_memory->writeSerial(fullSerial);
    if (result != 0) {
        halLog().logError(kHalTag, "Error writing the serial number.");
        return result;
    }
    return Codes::LIFE_IS_PEACHY;
}

// Each camera setter sends only what changed; the value is kept before the
// command goes out, so a failed command is not repeated by the same call.

int HalVantor::setYBaseOffset(int offset)
{
    // Firmware up to 426 takes the window only when it is sent each time.
    if (offset == m_yBaseOffset
        && getFirmwareVersion() > velmor::MosaixVantor::kLastFirmwareNeedingRegionTwice)
        return Codes::LIFE_IS_PEACHY;
    m_yBaseOffset = offset;
    return m_api->setRegion(0, offset, kFrameWidth, kFrameRows) != 0 ? Codes::DRIVER_OVT_ERROR
                                                                     : Codes::LIFE_IS_PEACHY;
}

int HalVantor::setLaserReadOutDelay(double delay)
{
    m_laserReadOutDelay = delay;
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::setExposureTime(float milliseconds)
{
    if (milliseconds == m_exposure)
        return Codes::LIFE_IS_PEACHY;
    m_exposure = milliseconds;
    const int microseconds = static_cast<int>(static_cast<double>(milliseconds) * 1000.0);
    return m_api->setExposure(5, microseconds) != 0 ? Codes::DRIVER_OVT_ERROR : Codes::LIFE_IS_PEACHY;
}

int HalVantor::setImageGain(double gain)
{
    if (gain == m_imageGain)
        return Codes::LIFE_IS_PEACHY;
    m_imageGain = gain;
    return m_api->setImageGain(static_cast<int>(gain)) != 0 ? Codes::DRIVER_OVT_ERROR : Codes::LIFE_IS_PEACHY;
}

int HalVantor::setColorGain(int red, int green, int blue)
{
    if (red == m_gains[0] && green == m_gains[1] && blue == m_gains[2])
        return Codes::LIFE_IS_PEACHY;
    m_gains[0] = red;
    m_gains[1] = green;
    m_gains[2] = blue;
    return m_api->setColorGains(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
               static_cast<std::uint8_t>(blue))
            != 0
        ? Codes::DRIVER_OVT_ERROR
        : Codes::LIFE_IS_PEACHY;
}

int HalVantor::setRedGain(int value)
{
    return setColorGain(value, m_gains[1], m_gains[2]);
}

int HalVantor::setGreenGain(int value)
{
    return setColorGain(m_gains[0], value, m_gains[2]);
}

int HalVantor::setBlueGain(int value)
{
    return setColorGain(m_gains[0], m_gains[1], value);
}

int HalVantor::getFirmwareVersion()
{
    int version = -1;
    m_api->getFirmwareVersion(version);
    return version;
}

int HalVantor::updateFirmware(std::string path, ProgressCallback progress)
{
    return updateFirmware(path, progress, std::string());
}

int HalVantor::updateFirmware(
    const std::string& path, const ProgressCallback& progress, const std::string& sha256Hex)
{
    velmor::FirmwareImage image;
    if (image.load(path, sha256Hex) != 0)
        return Codes::DRIVER_GENERIC_ERROR;
    const std::vector<std::uint8_t>& bytes = image.bytes();
    return m_api->upgradeFirmware(bytes.data(), bytes.size(), progress) != 0 ? Codes::DRIVER_GENERIC_ERROR
                                                                             : Codes::LIFE_IS_PEACHY;
}

} // namespace Hal
