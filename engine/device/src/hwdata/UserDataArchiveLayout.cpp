// How each class of the hardware user data passes through an archive. The
// member order and the versions at which members appeared are the stored
// format: archives already in scanners and cache files depend on them.

#include "hwdata/UserDataArchive.h"

#include "device/hwdata/PortableIArchive.h"
#include "device/hwdata/PortableOArchive.h"
#include "foundation/exceptions/EngineExceptions.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/boost_array.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <string>

BOOST_CLASS_VERSION(Utilities::RoiParams, 16)
BOOST_CLASS_VERSION(Utilities::SensorParams, 16)
BOOST_CLASS_VERSION(Utilities::UndistortionParams, 16)
BOOST_CLASS_VERSION(Utilities::ColorParams, 16)
BOOST_CLASS_VERSION(Utilities::InfoParams, 16)

namespace Utilities {

namespace {

constexpr unsigned kOldestVersion = 7;
constexpr unsigned kNewestVersion = 16;

void checkVersion(unsigned int version)
{
    if (version - kOldestVersion >= kNewestVersion - kOldestVersion + 1)
        throw Exceptions::WrongArchiveVersionException("Incompatible archive version!\nMouse version: "
            + std::to_string(version) + "\nSoftware version: " + std::to_string(kNewestVersion) + "\n");
}

} // namespace

// The sampling-point lists keep the framework's collection form (count, item
// version, elements); reading grows the list one element at a time, so a
// corrupt count cannot make it allocate more than the data actually holds.
template <class Archive, class Element> void serializeList(Archive& ar, std::vector<Element>& list)
{
    using boost::serialization::collection_size_type;
    using boost::serialization::item_version_type;
    using boost::serialization::make_nvp;
    if constexpr (Archive::is_saving::value) {
        const collection_size_type count(list.size());
        ar << make_nvp("count", count);
        const item_version_type itemVersion(boost::serialization::version<Element>::value);
        ar << make_nvp("item_version", itemVersion);
        for (const Element& element : list)
            ar << make_nvp("item", element);
    } else {
        collection_size_type count;
        ar >> make_nvp("count", count);
        item_version_type itemVersion(0);
        if (boost::serialization::library_version_type(3) < ar.get_library_version())
            ar >> make_nvp("item_version", itemVersion);
        list.clear();
        for (std::size_t i = 0; i < count; ++i) {
            list.emplace_back();
            ar >> make_nvp("item", list.back());
        }
    }
}

template <class Archive> void serialize(Archive& ar, SamplingPointList& list, const unsigned int /*version*/)
{
    serializeList(ar, list);
}

template <class Archive>
void serialize(Archive& ar, SamplingPointLists& lists, const unsigned int /*version*/)
{
    serializeList(ar, lists);
}

template <class Archive, typename TCoordinate, typename TValue, unsigned N>
void serialize(
    Archive& ar, SamplingPointAbstract<TCoordinate, TValue, N>& point, const unsigned int /*version*/)
{
    ar& point.x;
    ar& point.y;
    ar& point.values;
}

template <class Archive> void RoiParams::serialize(Archive& ar, unsigned int version)
{
    checkVersion(version);
    ar& m_yBaseOffset;
    ar& m_roiX0;
    ar& m_roiY0;
    ar& m_roiX1;
    ar& m_roiY1;
}

template <class Archive> void SensorParams::serialize(Archive& ar, unsigned int version)
{
    checkVersion(version);
    ar& m_metersPerLeftMouseUnit;
    ar& m_metersPerRightMouseUnit;
    if (version >= 9)
        ar& laserReadoutDelay;
    if (version >= 14) {
        ar& m_camToLeftMouseAngle;
        ar& m_camToLeftMouseVec;
        ar& m_camToRightMouseAngle;
        ar& m_camToRightMouseVec;
    }
    if (version >= 15) {
        ar& m_gyroDegPerStep;
        ar& m_gyroBias;
    }
}

template <class Archive> void UndistortionParams::serialize(Archive& ar, unsigned int version)
{
    checkVersion(version);
    ar& m_focalLength;
    ar& m_principalPointX;
    ar& m_principalPointY;
    if (version >= 8)
        ar& m_distModel;
    ar& m_distCoefficients;
    ar& m_tiltH;
    ar& m_pixelSize;
}

template <class Archive> void ColorParams::serialize(Archive& ar, unsigned int version)
{
    checkVersion(version);
    ar& m_samplingPoints;
    if (version >= 8) {
        ar& m_exposureTimeUs;
        ar& m_gainR;
        ar& m_gainG;
        ar& m_gainB;
    }
    if (version >= 9)
        ar& m_imagerGain;
    if (version >= 10)
        ar& m_lambda;
    if (version >= 11)
        ar& m_lambdaNormFactor;
    if (version >= 12) {
        ar& m_nurbsModelSize;
        ar& m_nurbsSmoothingFactors;
        ar& m_nurbsNSmoothingIterations;
    }
    if (version >= 14)
        ar& m_clipOffset;
}

template <class Archive> void InfoParams::serialize(Archive& ar, unsigned int version)
{
    checkVersion(version);
    ar& m_fingerprint.data1;
    ar& m_fingerprint.data2;
    ar& m_fingerprint.data3;
    ar& m_fingerprint.data4;
    ar& m_calibrationTime;
    ar& m_avgReprojErrorIntrinsic;
    ar& m_avgReprojErrorHomography;
    if (version >= 13)
        ar& m_product;
    else
        m_product = 0;
    if (version >= 11)
        ar& m_archiveVersion;
    else
        m_archiveVersion = static_cast<int>(version);
}

namespace UserDataArchive {

template <class OArchive> void save(OArchive& archive, const UserData& data)
{
    archive << data.roiParams();
    archive << data.sensorParams();
    archive << data.undistortionParams();
    archive << data.colorParams();
    archive << data.infoParams();
}

template <class IArchive> void load(IArchive& archive, UserData& data)
{
    archive >> data.roiParams();
    archive >> data.sensorParams();
    archive >> data.undistortionParams();
    archive >> data.colorParams();
    archive >> data.infoParams();
}

template void save(core::portable_oarchive&, const UserData&);
template void save(boost::archive::text_oarchive&, const UserData&);
template void save(boost::archive::binary_oarchive&, const UserData&);
template void load(core::portable_iarchive&, UserData&);
template void load(boost::archive::text_iarchive&, UserData&);
template void load(boost::archive::binary_iarchive&, UserData&);

} // namespace UserDataArchive
} // namespace Utilities
