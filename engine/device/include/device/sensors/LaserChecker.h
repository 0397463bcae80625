#pragma once

#include <boost/circular_buffer.hpp>

#include <cstdint>
#include <memory>

namespace Hal {

// Which lasers are flagged stuck. One such state serves every checker its
// sensor factory builds (one factory per HAL); it is never reset.
struct LaserStuckFlags {
    bool laser1Stuck = false;
    bool laser2Stuck = false;
};

// Judges the two lasers of the two-laser sensor.
class LaserCheckerBase {
public:
    enum EStuckBit : std::int32_t {
        EStuckBit_FirstLaser = 0x1,
        EStuckBit_SecondLaser = 0x2,
    };

    // The checker shares the flags with the other checkers of its factory.
    explicit LaserCheckerBase(std::shared_ptr<LaserStuckFlags> flags);
    // The caller keeps the flags alive as long as the checker.
    explicit LaserCheckerBase(LaserStuckFlags& flags);
    virtual ~LaserCheckerBase() = default;
    LaserCheckerBase(const LaserCheckerBase&) = delete;
    LaserCheckerBase& operator=(const LaserCheckerBase&) = delete;

    // Left and right sensor positions.
    virtual void setGeometry(double leftX, double leftY, double rightX, double rightY) = 0;
    // Whether the displacements a (first laser) and b (second) agree with a rigid motion.
    virtual bool check(double ax, double ay, double bx, double by) const = 0;

    // Watches each laser's last three readings and flags a laser that reports
    // near-zero, unchanging motion while the other one moves; a flag holds
    // while the laser keeps reporting small readings. EStuckBit bits.
    std::int32_t updateStuckState(double ax, double ay, double bx, double by);

private:
    using History = boost::circular_buffer<std::int32_t>;

    // Whether a laser's flag is set after this reading.
    static bool stuckAfter(
        bool stuck, const History& ownX, const History& ownY, const History& otherX, const History& otherY);
    std::int32_t flagBits() const;

    History m_laser1XHistory{3};
    History m_laser2XHistory{3};
    History m_laser1YHistory{3};
    History m_laser2YHistory{3};
    const std::shared_ptr<LaserStuckFlags> m_flags;
};

// The rigid-motion check: the two displacements must agree along the line
// through the two sensors, which a rigid motion keeps at its length.
class LaserCheckerGeometric : public LaserCheckerBase {
public:
    LaserCheckerGeometric(double threshold, std::shared_ptr<LaserStuckFlags> flags);
    LaserCheckerGeometric(double threshold, LaserStuckFlags& flags);

    void setGeometry(double leftX, double leftY, double rightX, double rightY) override;
    bool check(double ax, double ay, double bx, double by) const override;

    float axisX() const { return m_axisX; }
    float axisY() const { return m_axisY; }

private:
    float m_axisX = 0.0f;
    float m_axisY = 0.0f;
    double m_threshold;
};

} // namespace Hal
