#include "device/sensors/LiftOffDetector.h"

namespace Hal {

std::int32_t LiftOffDetector::step(std::int32_t sampleId, bool good, bool rotating)
{
    // The sample with id 1, when it does not see the page, counts as
    // lifted after rotating, so one good sample brings the scanner down.
    if (!good && sampleId == 1) {
        m_state = ELiftState_LiftedRotating;
        return 1;
    }

    switch (m_state) {
    case ELiftState_OnPage:
        if (good)
            return 0;
        m_state = ELiftState_Lifted;
        m_surfaceCount = 0;
        m_rotationCount = rotating ? 1 : 0;
        return 1;
    case ELiftState_Lifted:
        if (good) {
            if (m_surfaceCount++ < 2)
                return 1;
            m_state = ELiftState_OnPage;
            return 0;
        }
        m_surfaceCount = 0;
        if (rotating && m_rotationCount++ > 0)
            m_state = ELiftState_LiftedRotating;
        return 1;
    case ELiftState_LiftedRotating:
        if (good) {
            m_state = ELiftState_OnPage;
            return 0;
        }
        m_state = ELiftState_Lifted;
        m_surfaceCount = 0;
        m_rotationCount = 0;
        return 1;
    }
    return 0;
}

} // namespace Hal
