#include "device/hwdata/RoiParams.h"

namespace Utilities {

RoiParams::RoiParams()
    : RoiParams(currentUserDataDefaults())
{
}

RoiParams::RoiParams(const UserDataDefaults& defaults)
    : m_yBaseOffset(defaults.yBaseOffset)
{
}

void RoiParams::setRoi(int x0, int y0, int x1, int y1)
{
    m_roiX0 = x0;
    m_roiY0 = y0;
    m_roiX1 = x1;
    m_roiY1 = y1;
}

void RoiParams::roi(int& x0, int& y0, int& x1, int& y1) const
{
    x0 = m_roiX0;
    y0 = m_roiY0;
    x1 = m_roiX1;
    y1 = m_roiY1;
}

} // namespace Utilities
