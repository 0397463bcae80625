#pragma once

#include "device/hwdata/UserDataDefaults.h"

#include <QPoint>

#include <utility>

namespace boost::serialization {
class access;
}

namespace Utilities {

// The camera's region of interest and the window offset sent to the scanner.
// Width and height are x1 - x0 and y1 - y0, with no +1.
class RoiParams {
public:
    RoiParams();
    explicit RoiParams(const UserDataDefaults& defaults);

    void setRoi(int x0, int y0, int x1, int y1);
    void roi(int& x0, int& y0, int& x1, int& y1) const;
    std::pair<QPoint, QPoint> corners() const { return {QPoint(m_roiX0, m_roiY0), QPoint(m_roiX1, m_roiY1)}; }
    int width() const { return m_roiX1 - m_roiX0; }
    int height() const { return m_roiY1 - m_roiY0; }
    int roiX0() const { return m_roiX0; }
    int roiY0() const { return m_roiY0; }
    int roiX1() const { return m_roiX1; }
    int roiY1() const { return m_roiY1; }

    int yBaseOffset() const { return m_yBaseOffset; }
    void setYBaseOffset(int offset) { m_yBaseOffset = offset; }

    template <class Archive> void serialize(Archive& ar, unsigned int version);

private:
    friend class boost::serialization::access;

    int m_yBaseOffset = 0;
    int m_roiX0 = -2;
    int m_roiY0 = -1;
    int m_roiX1 = -2;
    int m_roiY1 = -1;
};

} // namespace Utilities
