#pragma once

#include <scannersim/SweepPath.h>

#include <mutex>
#include <vector>

namespace scanquality {

// The hand's movement over a whole page: rows across the page from the top
// down, each reaching past the page's sides, then the same rows back up
// (the return passes, where the scan meets what it saw before and can close
// loops), then standing still at the start. The window the camera delivers
// (its centre `windowOffset` from the camera centre) reaches every edge.
// Until start() the hand rests at the first corner; time counts from the
// first pose asked for after it.
class WholePageSweep : public scannersim::SweepPath {
public:
    struct Parameters {
        double pageWidth = 1654;
        double pageHeight = 2339;
        double windowWidth = 640; // page pixels the delivered window covers
        double windowHeight = 320;
        double windowOffsetX = 0; // window centre from the camera centre
        double windowOffsetY = 0;
        double overhang = 16; // how far the window reaches past the page's edges
        double rowOverlap = 0.4; // of the window's height, between rows
        double speed = 900; // page pixels per second
        double wobble = 0.02; // radians
        double wobblePeriod = 2.3; // seconds
        double startAngle = 0.0; // radians, the hand's angle at the start
    };

    WholePageSweep();
    explicit WholePageSweep(const Parameters& parameters);

    scannersim::PagePose poseAt(double seconds) const override;
    // Sets the window's offset (known once the host has chosen the window)
    // and lets the hand go.
    void start(double windowOffsetX, double windowOffsetY);
    // The sweep has run down and back up.
    bool finished() const;
    // Seconds down and back up again.
    double duration() const { return 2.0 * m_length / m_p.speed; }
    int rows() const { return m_rows; }

private:
    scannersim::PagePose windowAt(double distance) const;

    Parameters m_p;
    mutable std::mutex m_mutex;
    bool m_started = false;
    mutable double m_origin = -1.0; // the simulator's time of the first moving pose
    mutable double m_latest = 0.0; // the latest time asked for, from the origin
    std::vector<scannersim::PagePose> m_corners; // of the window centre's path
    double m_length = 0.0;
    int m_rows = 0;
};

} // namespace scanquality
