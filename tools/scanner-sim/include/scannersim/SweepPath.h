#pragma once

#include <memory>
#include <vector>

namespace scannersim {

// Where the scanner's camera centre is on the page and how it is turned:
// page pixels, x right and y down; phi in radians, turning the camera's x
// axis towards the page's y axis (PageTruth.h has the whole convention).
struct PagePose {
    double x = 0;
    double y = 0;
    double phi = 0;
};

// The hand's movement over the page as a function of time.
class SweepPath {
public:
    virtual ~SweepPath() = default;
    virtual PagePose poseAt(double seconds) const = 0;
    // Seconds from the start to the end of the movement; 0 for a movement
    // that goes on for ever.
    virtual double duration() const { return 0; }
};

// A hand scanning a whole page: it sweeps back and forth in rows from the
// top of the page to the bottom, the rows overlapping, and comes back up on
// rows half-way between them, so every part of the page is seen again long
// after it was first seen. Each row speeds up from a stop and slows to a
// stop; at its end the hand drops to the next row in a curve and the
// scanner tilts as it turns. The rows reach the page's edges, across its
// blank margins. Last, the hand goes back over the top row to its start
// (so a host that starts its scan a moment after the video sees that too),
// and the scanner rests where it is.
class WholePageSweep : public SweepPath {
public:
    struct Parameters {
        double pageWidth = 2729; // page pixels: A4 at 330 dpi
        double pageHeight = 3857;
        // The camera's picture on the page (the window the engine reads:
        // 320 x 640 camera pixels, the view of a 640 x 320 frame).
        double viewWidth = 320;
        double viewHeight = 640;
        double rowOverlap = 0.3; // share of the view's height two neighbouring rows share
        double speed = 1040; // page pixels per second along a row, on average (8 cm/s at 330 dpi)
        double ramp = 0.2; // share of a row spent speeding up, and again slowing down
        double turnSeconds = 0.8; // dropping to the next row
        double turnTilt = 0.06; // radians the scanner turns at the height of a turn
        double wobble = 0.015; // radians
        double wobblePeriod = 1.7;
        double restSeconds = 0.0; // still on the page before the first row
        double endRestSeconds = 1.0; // after the last row, within the duration
    };
    WholePageSweep();
    explicit WholePageSweep(const Parameters& parameters);
    // The parameters for a page of this size in page pixels, the camera
    // covering `pagePixelsPerCameraPixel` page pixels per camera pixel.
    static Parameters forPage(double pageWidth, double pageHeight, double pagePixelsPerCameraPixel);

    PagePose poseAt(double seconds) const override;
    double duration() const override { return m_duration; }
    // The heights of the rows, in the order the hand takes them.
    std::vector<double> rowHeights() const;

private:
    struct Leg {
        double start = 0; // seconds
        double seconds = 0;
        PagePose from;
        PagePose to;
        bool turn = false;
        double bulge = 0; // page pixels outwards at the middle of a turn
        double tilt = 0;
    };
    Parameters m_p;
    std::vector<Leg> m_legs;
    double m_duration = 0;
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

// A hand that goes from point to point in straight lines at a steady
// speed, turning sharply at each point (no slowing down), the scanner
// turning gradually to each point's angle on the way there and wobbling as
// the hand does: for paths with sharp turns that come back over parts of
// the page already seen. Rests at the last point.
class WaypointPath : public SweepPath {
public:
    struct Parameters {
        std::vector<PagePose> points; // page pixels; phi: the scanner's turn on arriving there
        double speed = 900; // page pixels per second
        double wobble = 0.02; // radians
        double wobblePeriod = 1.3;
        double endRestSeconds = 0.5;
    };
    explicit WaypointPath(const Parameters& parameters);
    PagePose poseAt(double seconds) const override;
    double duration() const override { return m_duration; }

private:
    Parameters m_p;
    std::vector<double> m_starts; // seconds at each point
    double m_duration = 0;
};

// Another path that ends after `seconds` (and rests where it is then), for
// paths that go on for ever.
class TimedPath : public SweepPath {
public:
    TimedPath(std::shared_ptr<const SweepPath> path, double seconds);
    PagePose poseAt(double seconds) const override;
    double duration() const override { return m_seconds; }

private:
    std::shared_ptr<const SweepPath> m_path;
    double m_seconds;
};

} // namespace scannersim
