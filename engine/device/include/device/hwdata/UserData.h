#pragma once

#include "device/hwdata/ColorParams.h"
#include "device/hwdata/InfoParams.h"
#include "device/hwdata/RoiParams.h"
#include "device/hwdata/SensorParams.h"
#include "device/hwdata/UndistortionParams.h"

#include <QString>

namespace Utilities {

// The hardware user data: the scanner's calibration record, a plain value of
// five sections. It is kept in the scanner's memory as a signed portable
// archive and in cache and recording files as a text archive
// (HardwareDataSerializer).
class UserData {
public:
    // Every section with its defaults; configured defaults come from the
    // current profile at this moment.
    UserData();
    UserData(const ColorParams& color, const UndistortionParams& undistortion, const SensorParams& sensor,
        const RoiParams& roi, const InfoParams& info);
    // The defaults, then the record read from a file: with binaryForm set the
    // file's bytes in the string form (a file that does not open leaves the
    // defaults), else the text-archive file form. Conversion errors are thrown.
    UserData(const QString& path, bool binaryForm);

    ColorParams& colorParams() { return m_color; }
    const ColorParams& colorParams() const { return m_color; }
    UndistortionParams& undistortionParams() { return m_undistortion; }
    const UndistortionParams& undistortionParams() const { return m_undistortion; }
    SensorParams& sensorParams() { return m_sensor; }
    const SensorParams& sensorParams() const { return m_sensor; }
    RoiParams& roiParams() { return m_roi; }
    const RoiParams& roiParams() const { return m_roi; }
    InfoParams& infoParams() { return m_info; }
    const InfoParams& infoParams() const { return m_info; }

    void setColorParams(const ColorParams& color) { m_color = color; }
    void setUndistortionParams(const UndistortionParams& undistortion) { m_undistortion = undistortion; }
    void setSensorParams(const SensorParams& sensor) { m_sensor = sensor; }
    void setRoiParams(const RoiParams& roi) { m_roi = roi; }
    void setInfoParams(const InfoParams& info) { m_info = info; }

    // Equal when both records give byte-identical string forms.
    bool operator==(const UserData& other) const;
    bool operator!=(const UserData& other) const { return !(*this == other); }

private:
    ColorParams m_color;
    UndistortionParams m_undistortion;
    SensorParams m_sensor;
    RoiParams m_roi;
    InfoParams m_info;
};

} // namespace Utilities
