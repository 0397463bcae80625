#pragma once

#include <memory>

namespace scannersim {

// Where the scanner's camera centre is on the page and how it is turned.
struct PagePose {
    double x = 0; // page pixels
    double y = 0; // page pixels
    double phi = 0; // radians, counter-clockwise
};

// The hand's movement over the page as a function of time.
class SweepPath {
public:
    virtual ~SweepPath() = default;
    virtual PagePose poseAt(double seconds) const = 0;
};

// Back and forth in rows across the page, each row a little lower than the
// last, at a steady speed with a slight wobble of the hand.
class SerpentineSweep : public SweepPath {
public:
    struct Parameters {
        double pageWidth = 1654;
        double pageHeight = 2339;
        double margin = 360; // the camera centre keeps this far from the edges
        double rowSpacing = 180; // page pixels between rows
        double speed = 600; // page pixels per second
        double wobble = 0.03; // radians
        double wobblePeriod = 1.7;
    };
    SerpentineSweep();
    explicit SerpentineSweep(const Parameters& parameters);
    PagePose poseAt(double seconds) const override;

private:
    Parameters m_p;
};

} // namespace scannersim
