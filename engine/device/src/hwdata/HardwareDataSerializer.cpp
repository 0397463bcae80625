#include "device/hwdata/HardwareDataSerializer.h"

#include "hwdata/UserDataArchive.h"

#include "device/hwdata/DistortionModelNames.h"
#include "device/hwdata/PortableIArchive.h"
#include "device/hwdata/PortableOArchive.h"
#include "foundation/exceptions/EngineExceptions.h"
#include "foundation/logging/BaseLogger.h"

#include <QFile>
#include <QFileInfo>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/filesystem/fstream.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstring>
#include <iomanip>
#include <sstream>

namespace Utilities {

namespace {

const char* const kTag = "./desk/hal/HardwareDataSerializer";

void logError(const std::string& message)
{
    LoggerSingleton::instance().logError(kTag, "%s", message.c_str());
}

std::string diagnosticText(const boost::exception& e)
{
    return boost::diagnostic_information(e);
}

boost::filesystem::path fileSystemPath(const QString& path)
{
    return boost::filesystem::path(QFile::encodeName(path).toStdString());
}

// The header a Boost text archive of library version 10 starts with; files
// keep it so that older readers take them as before.
const char kTextArchiveHeader[] = "22 serialization::archive 10 ";

// Boost's native binary header: the signature's length as a native size_t,
// then the signature itself. Checked before the framework reads it, because
// the framework would allocate whatever length the bytes claim.
bool hasNativeHeader(const char* bytes, int length)
{
    static const char signature[] = "serialization::archive";
    const std::size_t signatureLength = sizeof signature - 1;
    if (length < static_cast<int>(sizeof(std::size_t) + signatureLength))
        return false;
    std::size_t storedLength = 0;
    std::memcpy(&storedLength, bytes, sizeof storedLength);
    return storedLength == signatureLength
        && std::memcmp(bytes + sizeof(std::size_t), signature, signatureLength) == 0;
}

template <class IArchive> int readArchive(UserData& data, const char* bytes, int length, bool& headerMismatch)
{
    headerMismatch = false;
    static const char noBytes = 0;
    if (length < 0)
        length = 0;
    try {
        boost::iostreams::stream<boost::iostreams::array_source> in(
            bytes ? bytes : &noBytes, static_cast<std::size_t>(length));
        IArchive archive(in, 0);
        UserDataArchive::load(archive, data);
        return static_cast<int>(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
    } catch (const Exceptions::WrongArchiveVersionException& e) {
        logError("Device contains an old version of UserData. Run the calibration wizard to re-calibrate the "
                 "mouse.\n"
            + diagnosticText(e));
        throw;
    } catch (const boost::archive::archive_exception& e) {
        if (e.code == boost::archive::archive_exception::invalid_signature) {
            headerMismatch = true;
            return -1;
        }
        if (e.code == boost::archive::archive_exception::unsupported_version)
            throw Exceptions::WrongArchiveVersionException(std::string("Unknown archive version detected (")
                + e.what() + "). Please update your scan software.");
        // Truncated or malformed data is corruption, not a version problem.
        const std::string message = std::string("Error converting the string to user data: ") + e.what();
        logError(message);
        throw Exceptions::BadUserDataException(message);
    } catch (const Exceptions::BaseException& e) {
        const std::string message = "Error converting the string to user data: " + diagnosticText(e);
        logError(message);
        throw Exceptions::BadUserDataException(message);
    } catch (const std::exception& e) {
        LoggerSingleton::instance().logError(kTag, "Error converting the string to user data: %s", e.what());
        throw;
    }
}

std::string realText(double value)
{
    std::ostringstream text;
    text << std::scientific << std::setprecision(10) << value;
    return text.str();
}

template <class T> std::string valueText(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return realText(static_cast<double>(value));
    else
        return std::to_string(value);
}

template <class T> std::string arrayText(const T* values, int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ", ";
        text += valueText(values[i]);
    }
    return text + "]";
}

} // namespace

QByteArray HardwareDataSerializer::toString(const UserData& data)
{
    char buffer[kStringCapacity];
    try {
        boost::iostreams::stream<boost::iostreams::array_sink> out(buffer, sizeof buffer);
        {
            core::portable_oarchive archive(out, 0);
            UserDataArchive::save(archive, data);
        }
        const auto written = out.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::out);
        return QByteArray(buffer, static_cast<int>(written));
    } catch (const Exceptions::BaseException& e) {
        const std::string message = "Error converting user data to string: " + diagnosticText(e);
        logError(message);
        throw Exceptions::BadUserDataException(message);
    } catch (const std::exception& e) {
        logError(e.what());
        throw Exceptions::BadUserDataException(
            std::string("Error converting the user data to string: ") + e.what());
    }
}

int HardwareDataSerializer::fromPortableString(
    UserData& data, const char* bytes, int length, bool& headerMismatch)
{
    return readArchive<core::portable_iarchive>(data, bytes, length, headerMismatch);
}

int HardwareDataSerializer::fromNativeString(
    UserData& data, const char* bytes, int length, bool& headerMismatch)
{
    if (!hasNativeHeader(bytes, length)) {
        headerMismatch = true;
        return -1;
    }
    return readArchive<boost::archive::binary_iarchive>(data, bytes, length, headerMismatch);
}

int HardwareDataSerializer::fromString(UserData& data, const char* bytes, int length)
{
    bool headerMismatch = false;
    const int consumed = fromPortableString(data, bytes, length, headerMismatch);
    if (!headerMismatch)
        return consumed;
    return fromNativeString(data, bytes, length, headerMismatch);
}

void HardwareDataSerializer::saveToFile(const UserData& data, const QString& path)
{
    if (QFileInfo(path).isDir())
        throw Exceptions::FileNotFoundException(
            "Error writing user data to file: the path points to a directory.");
    try {
        boost::filesystem::ofstream out(fileSystemPath(path), std::ios_base::out | std::ios_base::trunc);
        if (!out.is_open())
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error));
        out << kTextArchiveHeader;
        {
            boost::archive::text_oarchive archive(out, boost::archive::no_header);
            UserDataArchive::save(archive, data);
        }
        out.close();
        if (out.fail())
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error));
    } catch (const Exceptions::BaseException& e) {
        const std::string message = "Error writing user data to file: " + diagnosticText(e);
        logError(message);
        throw Exceptions::BadUserDataException(message);
    } catch (const std::exception& e) {
        logError(e.what());
        throw Exceptions::BadUserDataException(
            std::string("Error converting the string to user data: ") + e.what());
    }
}

void HardwareDataSerializer::loadFromFile(UserData& data, const QString& path)
{
    if (!QFileInfo::exists(path))
        throw Exceptions::FileNotFoundException("Cannot load hardware userData from file: file not found.");
    try {
        boost::filesystem::ifstream in(fileSystemPath(path));
        boost::archive::text_iarchive archive(in, 0);
        UserDataArchive::load(archive, data);
    } catch (const Exceptions::WrongArchiveVersionException& e) {
        logError("The selected file contains an old version of UserData.\n" + diagnosticText(e));
        throw;
    } catch (const Exceptions::BaseException& e) {
        throw Exceptions::BadUserDataException("Error reading user data form device: " + diagnosticText(e));
    } catch (const boost::archive::archive_exception& e) {
        const std::string message = std::string("Error converting the string to user data: ") + e.what();
        if (e.code == boost::archive::archive_exception::unsupported_version)
            throw Exceptions::WrongArchiveVersionException(message);
        // Not a text archive, or one that ends early or is malformed.
        throw Exceptions::BadUserDataException(message);
    } catch (const std::exception& e) {
        throw Exceptions::BadUserDataException(
            std::string("Error converting the string to user data: ") + e.what());
    } catch (...) {
        logError("Unknown exception in HardwareDataSerializer");
        throw;
    }
}

boost::property_tree::ptree HardwareDataSerializer::toPropertyTree(const UserData& data)
{
    using boost::property_tree::ptree;

    ptree color;
    const ColorParams& c = data.colorParams();
    color.put("exposureTimeUs", c.exposureTimeUs());
    color.put("imagerGain", realText(c.imagerGain()));
    color.put("gainR", c.gainR());
    color.put("gainG", c.gainG());
    color.put("gainB", c.gainB());
    color.put("lambda", arrayText(c.lambda(), 3));
    color.put("lambdaNormFactor", realText(c.lambdaNormFactor()));
    color.put("nurbsModelSize", c.nurbsModelSize());
    color.put("nurbsSmoothingFactors", arrayText(c.nurbsSmoothingFactors(), 3));
    color.put("nurbsNSmoothingIterations", c.nurbsNSmoothingIterations());
    const QList<int> clip = c.clipOffsetList();
    color.put("clipOffset", arrayText(clip.toVector().constData(), clip.size()));

    ptree undistortion;
    const UndistortionParams& u = data.undistortionParams();
    undistortion.put("focalLength", realText(u.focalLength()));
    undistortion.put("principalPointX", realText(u.principalPointX()));
    undistortion.put("principalPointY", realText(u.principalPointY()));
    undistortion.put("distModel", distortionModelName(u.distModel()).toUtf8().toStdString());
    undistortion.put("distCoefficients", arrayText(u.distCoefficients(), 5));
    undistortion.put("tiltH", arrayText(u.tiltH(), 8));
    undistortion.put("pixelSize", realText(u.pixelSize()));

    ptree sensor;
    const SensorParams& s = data.sensorParams();
    double left = 0, right = 0, degPerStep = 0, bias = 0;
    s.metersPerMouseUnit(left, right);
    s.gyroDegPerStep(degPerStep);
    s.gyroBias(bias);
    sensor.put("laserReadoutDelay", realText(s.laserReadoutDelay));
    sensor.put("metersPerLeftMouseUnit", realText(left));
    sensor.put("metersPerRightMouseUnit", realText(right));
    sensor.put("camToLeftMouseAngle", realText(s.camToLeftMouseAngle()));
    sensor.put("camToLeftMouseVec", arrayText(s.camToLeftMouseVec(), 2));
    sensor.put("camToRightMouseAngle", realText(s.camToRightMouseAngle()));
    sensor.put("camToRightMouseVec", arrayText(s.camToRightMouseVec(), 2));
    sensor.put("gyroDegPerStep", realText(degPerStep));
    sensor.put("gyroBias", realText(bias));

    ptree roi;
    const RoiParams& r = data.roiParams();
    roi.put("yBaseOffset", r.yBaseOffset());
    roi.put("roiX0", r.roiX0());
    roi.put("roiY0", r.roiY0());
    roi.put("roiX1", r.roiX1());
    roi.put("roiY1", r.roiY1());

    ptree info;
    const InfoParams& i = data.infoParams();
    info.put("fingerprint", i.fingerprint().toString().toUtf8().toStdString());
    info.put("calibrationTime", i.calibrationTime());
    info.put("avgReprojErrorIntrinsic", realText(i.avgReprojErrorIntrinsic()));
    info.put("avgReprojErrorHomography", realText(i.avgReprojErrorHomography()));
    info.put("archiveVersion", i.archiveVersion());

    ptree root;
    root.put_child("color", color);
    root.put_child("undistortion", undistortion);
    root.put_child("sensor", sensor);
    root.put_child("roi", roi);
    root.put_child("info", info);
    return root;
}

} // namespace Utilities
