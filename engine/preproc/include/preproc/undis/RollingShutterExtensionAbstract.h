#pragma once

namespace imgproc {

// Stretches each frame against the skew that the sensor's row-by-row
// exposure gives a moving scanner. An undistorter that can do this hands one
// out; the pipeline feeds it the motion rate measured between frames.
class RollingShutterExtensionAbstract {
public:
    virtual ~RollingShutterExtensionAbstract() = default;

    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setFactor(float factor) = 0;
    // Motion rate of the scanner: x, y (scan units per time-stamp tick) and
    // angle (radians per tick).
    virtual void apply(const double* motion) = 0;
    virtual float stretchValue() const = 0;
};

} // namespace imgproc
