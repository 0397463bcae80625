#pragma once

#include "preproc/undis/RollingShutterExtensionAbstract.h"

namespace imgproc {

class UndistorterGpu;

// The GPU undistorter's rolling-shutter correction: turns the scanner's
// motion rate in x into a horizontal stretch of the sampling coordinates,
// stretch value = 1 - rate * factor, which the owner's remap engine applies
// to the next frames. Disabled until setEnabled(true); factor 1 by default.
// Driven from the thread that renders the frames.
class RollingShutterExtension : public RollingShutterExtensionAbstract {
public:
    // The owner outlives its extension's use: it hands the extension out but
    // keeps rendering with it.
    explicit RollingShutterExtension(UndistorterGpu* owner);

    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }
    void setFactor(float factor) override { m_factor = factor; }
    float factor() const { return m_factor; }
    // Uses motion[0] only. A rate that is not finite, or one that would give
    // a zero stretch value, leaves the stretch as it was.
    void apply(const double* motion) override;
    // The remap engine's stretch value, 1 until the first apply().
    float stretchValue() const override;

private:
    UndistorterGpu* m_owner;
    float m_factor = 1.0f;
    bool m_enabled = false;
};

} // namespace imgproc
