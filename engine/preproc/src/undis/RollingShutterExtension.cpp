#include "preproc/undis/RollingShutterExtension.h"

#include "preproc/undis/UndistorterGpu.h"

#include <cmath>

namespace imgproc {

RollingShutterExtension::RollingShutterExtension(UndistorterGpu* owner)
    : m_owner(owner)
{
}

void RollingShutterExtension::apply(const double* motion)
{
    if (!m_enabled || !motion || !m_owner)
        return;
    const float rate = float(motion[0]);
    const float stretch = 1.0f - rate * m_factor;
    // The shader divides by the stretch value: zero or a non-finite value
    // would turn the whole frame into garbage.
    if (!std::isfinite(stretch) || stretch == 0.0f)
        return;
    m_owner->remap().setStretchValue(stretch);
}

float RollingShutterExtension::stretchValue() const
{
    return m_owner ? m_owner->remap().stretchValue() : 1.0f;
}

} // namespace imgproc
