#include "device/hwdata/UserData.h"

#include "device/hwdata/HardwareDataSerializer.h"

#include <QFile>

namespace Utilities {

UserData::UserData() = default;

UserData::UserData(const ColorParams& color, const UndistortionParams& undistortion,
    const SensorParams& sensor, const RoiParams& roi, const InfoParams& info)
    : m_color(color)
    , m_undistortion(undistortion)
    , m_sensor(sensor)
    , m_roi(roi)
    , m_info(info)
{
}

UserData::UserData(const QString& path, bool binaryForm)
{
    if (!binaryForm) {
        HardwareDataSerializer::loadFromFile(*this, path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    HardwareDataSerializer::fromString(*this, bytes.constData(), bytes.size());
}

bool UserData::operator==(const UserData& other) const
{
    return HardwareDataSerializer::toString(*this) == HardwareDataSerializer::toString(other);
}

} // namespace Utilities
