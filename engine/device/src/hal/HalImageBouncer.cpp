/*
 * Thins out frames from the wrapped HAL while the scanner hardly moves. getFrontImage keeps
 * fetching until a frame passes; shouldBounce adds up the motion of the frames dropped on the way,
 * and the passing frame is rebuilt with that sum as its pose, so no tested motion is lost. The
 * accumulated pose, the count and the first-frame flag persist between calls until clearImageQueue
 * resets them.
 */
#include "device/hal/HalImageBouncer.h"

#include "device/hal/FrameLabels.h"

#include <cmath>
#include <utility>

namespace Hal {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;

HalImageBouncer::HalImageBouncer(std::int32_t maxConsecutiveDiscard, std::shared_ptr<HalAbstract> hal,
    double minTranslation, double minRotation)
    : HalAdapter(std::move(hal))
    , m_minTranslationSquared(minTranslation * minTranslation)
    , m_minRotation(minRotation)
    , m_maxConsecutiveDiscard(maxConsecutiveDiscard)
{
}

HalImageBouncer::~HalImageBouncer() = default;

void HalImageBouncer::resetAccumulation()
{
    m_accumulatedPose = CovPose();
    m_consecutiveCount = 0;
}

bool HalImageBouncer::shouldBounce(CovPose& d)
{
    // The motion is expressed in the frame of the last passing frame, so it
    // is turned by the rotation accumulated since then.
    const double c = std::cos(m_accumulatedPose.pose.phi);
    const double s = std::sin(m_accumulatedPose.pose.phi);
    const CovMatrix3& in = d.covariance;
    const double xx = in.element(0), xy = in.element(1), yy = in.element(2), phiphi = in.element(5);

    CovPose turned;
    // With an accumulated rotation of 90 degrees, a step of (0.001, 0) becomes (0, 0.001).
    turned.pose.x = c * d.pose.x - s * d.pose.y;
    turned.pose.y = s * d.pose.x + c * d.pose.y;
    turned.pose.phi = d.pose.phi;
    turned.covariance.element(0) = c * c * xx + 2 * c * s * xy + s * s * yy;
    turned.covariance.element(1) = (c * c - s * s) * xy + c * s * (yy - xx);
    turned.covariance.element(2) = s * s * xx - 2 * c * s * xy + c * c * yy;
    turned.covariance.element(3) = 0.0;
    turned.covariance.element(4) = 0.0;
    turned.covariance.element(5) = phiphi;

    m_accumulatedPose += turned;
    ++m_consecutiveCount;
    // Set before the decision, so a passing frame carries the whole motion since the last one that
    // passed.
    d = m_accumulatedPose;

    if (!m_initialized) {
        // The first tested frame passes with its own motion and starts the
        // accumulation; the count goes on from there.
        m_initialized = true;
        m_accumulatedPose = CovPose();
        return false;
    }
    const double x = m_accumulatedPose.pose.x, y = m_accumulatedPose.pose.y;
    // Limits a run of drops even when the scanner rests: with m_maxConsecutiveDiscard 2, counts up
    // to 18 may drop and 19 passes. With 0 the count of 1 already exceeds the limit, so nothing is
    // dropped.
    const bool bound = static_cast<std::uint32_t>(m_consecutiveCount)
        <= 9u * static_cast<std::uint32_t>(m_maxConsecutiveDiscard);
    if (bound && x * x + y * y <= m_minTranslationSquared
        && std::fabs(m_accumulatedPose.pose.phi) <= m_minRotation)
        return true;
    resetAccumulation();
    return false;
}

int HalImageBouncer::getFrontImage(ImageSlot& image, bool noDrop, bool blocking)
{
    int result = m_hal->getFrontImage(image, noDrop, blocking);
    if (!image)
        return result;

    CovPose d = image->pose();
    const FrameLabels first = FrameLabels::of(*image);
    // shouldBounce comes last because it changes the accumulation; a frame ruled out by an earlier
    // condition passes with its own pose and leaves the sum untouched.
    bool drop = first.hasHint() && !noDrop && !first.isLiftOff() && first.auxLabel == 0 && shouldBounce(d);
    while (drop) {
        m_hal->skipImage();
        result = m_hal->getFrontImage(image, noDrop, blocking);
        if (!image)
            return result;
        d = image->pose();
        drop = !FrameLabels::of(*image).isLiftOff() && shouldBounce(d);
    }

    Utilities::PoseImage& frame = *image;
    const Utilities::Types::Basic::ImageWithTransform& pixels = frame.getImage();
    FrameLabels labels = FrameLabels::of(frame);
    labels.hintKind &= 0xFF;
    // frame refers to the object inside image, so what is needed from it is read before the
    // assignment replaces it.
    image = makePoseImage(pixels, d, frame.frameNumber(), frame.timestamp(), labels, frame.getSensorData());
    return result;
}

int HalImageBouncer::clearImageQueue()
{
    // The next tested frame counts as the first again and passes however small its motion.
    m_initialized = false;
    resetAccumulation();
    return m_hal->clearImageQueue();
}

} // namespace Hal
