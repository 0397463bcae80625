#pragma once

namespace pipeline {

// Chooses the corner detector's intensity threshold frame by frame so that
// detection yields about a reference number of features, whatever the paper,
// the light and the scanner's height.
class ThresholdControllerAbstract {
public:
    virtual ~ThresholdControllerAbstract() = default;

    // Feeds back the last detection pass: segment-test candidates before
    // suppression and the features that survived.
    virtual void update(int candidates, int count) = 0;
    // The threshold for the next detection pass.
    virtual int getThreshold() const = 0;
    // The lower bound the last update applied.
    virtual int getLowerBound() const = 0;
    virtual int getMaxThreshold() const = 0;
    virtual int getReference() const = 0;
    // Back to the initial threshold with a cleared history, at every scan start.
    virtual void reset() = 0;

protected:
    ThresholdControllerAbstract() = default;
    ThresholdControllerAbstract(const ThresholdControllerAbstract&) = default;
    ThresholdControllerAbstract& operator=(const ThresholdControllerAbstract&) = default;
};

} // namespace pipeline
