/*
 * Decides whether a new frame may replace the last one or has to be kept. Each call adds the step
 * to the motion since the last kept frame, and keeping a frame starts that sum and the count
 * again. The first frame and the one after a rollback are kept.
 */
#include "render/blend/FrameReplacement.h"

#include <cmath>

namespace rendering {

namespace {

// Below this a displacement (metres) counts as standing still, whatever its sign.
constexpr double kReversalThreshold = 0.001;

} // namespace

FrameReplacement::FrameReplacement(
    double minimumTranslation, double minimumRotation, std::int32_t maxConsecutiveReplace)
    : m_minTranslationSquared(minimumTranslation * minimumTranslation)
    , m_minRotation(minimumRotation)
    , m_maxConsecutiveReplace(static_cast<std::uint32_t>(maxConsecutiveReplace))
{
}

void FrameReplacement::clear()
{
    m_started = false;
    m_rolledBack = false;
    m_count = 0;
    m_motion = {};
    m_lastDx = 0.0;
    m_lastDy = 0.0;
}

void FrameReplacement::keep(double dx, double dy)
{
    m_count = 0;
    m_motion = {};
    m_lastDx = dx;
    m_lastDy = dy;
}

bool FrameReplacement::shouldReplace(double dx, double dy, double dphi)
{
    // Turns the step by the angle before dphi is added: after a quarter turn, (1, 0) adds (0, 1).
    const double angle = m_motion.phi;
    m_motion.x += dx * std::cos(angle) - dy * std::sin(angle);
    m_motion.y += dx * std::sin(angle) + dy * std::cos(angle);
    m_motion.phi += dphi;
    ++m_count;

    if (!m_started || m_rolledBack) {
        m_started = true;
        m_rolledBack = false;
        keep(dx, dy);
        return false;
    }

    const bool reversedX = m_lastDx * dx < 0.0 && std::abs(dx) > kReversalThreshold;
    const bool reversedY = m_lastDy * dy < 0.0 && std::abs(dy) > kReversalThreshold;
    // With a limit of 2, at most two frames in a row are replaced and the third is kept.
    if (m_count > m_maxConsecutiveReplace
        || m_motion.x * m_motion.x + m_motion.y * m_motion.y > m_minTranslationSquared
        || std::abs(dphi) > m_minRotation || reversedX || reversedY) {
        keep(dx, dy);
        return false;
    }
    return true;
}

} // namespace rendering
