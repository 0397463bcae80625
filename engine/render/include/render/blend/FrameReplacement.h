#pragma once

#include "foundation/pose/Pose.h"

#include <cstdint>

namespace rendering {

// Decides whether a new frame may take over the texture of the frame before
// it: while the scanner barely moves, the live image need not hold every
// frame. Motion since the last kept frame is accumulated; a frame is kept
// once the motion exceeds the thresholds, after too many replacements in a
// row, or when the displacement turns against the remembered direction.
class FrameReplacement {
public:
    FrameReplacement(double minimumTranslation, double minimumRotation, std::int32_t maxConsecutiveReplace);

    // (dx, dy, dphi): displacement of the new frame's centre and its turn.
    // True: the new frame replaces the previous one.
    bool shouldReplace(double dx, double dy, double dphi);
    // The next test starts afresh (keeps its frame).
    void markRolledBack() { m_rolledBack = true; }
    // Back to the state after construction.
    void clear();

    bool started() const { return m_started; }
    bool rolledBack() const { return m_rolledBack; }
    std::uint32_t count() const { return m_count; }
    const Utilities::Types::Basic::pose2& motion() const { return m_motion; }

private:
    // Starts a new run of replacements from this kept displacement.
    void keep(double dx, double dy);

    double m_minTranslationSquared;
    double m_minRotation;
    std::uint32_t m_maxConsecutiveReplace;

    bool m_started = false;
    bool m_rolledBack = false;
    std::uint32_t m_count = 0;
    Utilities::Types::Basic::pose2 m_motion;
    // Displacement of the last kept frame.
    double m_lastDx = 0.0;
    double m_lastDy = 0.0;
};

} // namespace rendering
