#include <core/core/MemoryCheck.h>

#include <render/gl/SystemInfo.h>

#include <algorithm>

namespace Core {

namespace {

constexpr std::int64_t kMaxCountedBakeBytes = 64 * 1024 * 1024;
constexpr float kFreeMemoryShare = 0.8f;
// Free memory the scan leaves to the system and to the bake of the page.
constexpr std::int64_t kReservedBytes = 512 * 1024 * 1024;
// Less spare memory than this ends the scan: the free memory is read again
// only after the scan grew by most of it.
constexpr std::int64_t kMinSpareBytes = 64 * 1024 * 1024;
constexpr float kFirstSampleRatio = 0.5f;
constexpr float kSampleRatioStep = 0.1f;

// Products of two figures in 64 bits: large scans overflow 32 bits.
std::uint64_t bytes(std::int32_t count, std::int32_t size)
{
    const std::int64_t product = std::int64_t(count) * std::int64_t(size);
    return product > 0 ? std::uint64_t(product) : 0;
}

} // namespace

MemoryCheck::MemoryCheck()
    : MemoryCheck([] { return oal::SystemInfo().freePhysicalMemory(); })
{
}

MemoryCheck::MemoryCheck(FreeMemorySource freeMemory)
    : m_freeMemory(std::move(freeMemory))
    , m_nextSampleRatio(kFirstSampleRatio)
{
}

void MemoryCheck::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limit = 0;
    m_usage = 0;
    m_maxImages = 0;
    m_images = 0;
    m_initialized = false;
    m_samples.clear();
}

void MemoryCheck::setMemoryLimit(std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_limit = bytes;
}

void MemoryCheck::setMaxImages(int images)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxImages = images;
}

std::uint64_t MemoryCheck::usageEstimate(const ScanStatistics& s)
{
    const std::int64_t bake = std::clamp<std::int64_t>(s.estimatedBakeBytes, 0, kMaxCountedBakeBytes);
    return std::uint64_t(bake) + bytes(s.bakerFrameCount, s.bakerFrameBytes)
        + bytes(s.textureFrameCount, s.liveFrameBytes) + bytes(s.grayImageBytes, s.registeredFrames)
        + bytes(s.recordedFrames, s.colourImageBytes);
}

bool MemoryCheck::check(const ScanStatistics& statistics)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nothing in the live image yet.
    if (statistics.estimatedBakeBytes == 0 || statistics.grayImageBytes == 0)
        return false;

    m_images = statistics.registeredFrames;
    m_usage = usageEstimate(statistics);
    if (!m_initialized)
        takeFirstSample();

    const float ratio = currentRatio();
    if (framesFull())
        return true;
    // A limit planned from an older reading is no proof that memory ran
    // out: a busy machine may have given memory back since. Measure again
    // and stop only when the scan has taken what is free now.
    if (ratio >= 1.0f || ratio >= m_nextSampleRatio) {
        takeFurtherSample();
        return currentRatio() >= 1.0f;
    }
    return false;
}

float MemoryCheck::usageRatio() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples.empty() ? 0.0f : currentRatio();
}

bool MemoryCheck::framesFull() const
{
    return m_maxImages > 0 && m_images >= m_maxImages;
}

MemoryCheck::Figures MemoryCheck::figures() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_usage, m_samples.empty() ? 0 : m_samples.back().limit, m_images, m_maxImages};
}

float MemoryCheck::currentRatio() const
{
    const Sample& sample = m_samples.back();
    const bool noRatio = sample.ratio == -1.0f;
    const bool noUsage = sample.usage == kNoUsage;
    float ratio;
    if (sample.limit == 0)
        ratio = 1.0f;
    else if (noRatio && noUsage)
        ratio = float(m_usage) / float(sample.limit);
    else if (noRatio != noUsage)
        ratio = 0.0f;
    else if (sample.usage > m_usage)
        // Frames were taken back since: hold the ratio until usage grows past it.
        ratio = sample.ratio;
    else
        ratio = float(m_usage) / float(sample.limit);

    if (m_maxImages > 0)
        ratio = std::max(ratio, float(m_images) / float(m_maxImages));
    return ratio;
}

std::uint64_t MemoryCheck::limitFromFreeMemory() const
{
    const std::int64_t free = m_freeMemory ? m_freeMemory() : -1;
    // Unknown free memory puts no bound of its own on the scan; the set
    // limit and the frame limit still hold.
    std::uint64_t limit = kNoUsage;
    if (free >= 0) {
        std::int64_t spare = free - kReservedBytes;
        // Too little to be worth another reading a few frames later.
        if (spare < kMinSpareBytes)
            spare = 0;
        const auto headroom = std::uint64_t(double(kFreeMemoryShare) * double(spare));
        limit = headroom > kNoUsage - m_usage ? kNoUsage : m_usage + headroom;
    }
    return m_limit != 0 ? std::min(limit, m_limit) : limit;
}

void MemoryCheck::takeFirstSample()
{
    m_samples.push_back({limitFromFreeMemory(), kNoUsage, -1.0f});
    m_initialized = true;
    m_nextSampleRatio = kFirstSampleRatio;
}

void MemoryCheck::takeFurtherSample()
{
    // What the scan holds now plus most of what is free now, never above
    // the set limit: the limit falls when other programs took memory and
    // rises again when they gave it back.
    const std::uint64_t limit = limitFromFreeMemory();
    const float ratio = limit == 0 ? 1.0f : float(m_usage) / float(limit);
    m_samples.push_back({limit, m_usage, ratio});
    // The next revision comes after another tenth of the new limit, or of
    // the frame limit when that is nearer.
    m_nextSampleRatio = currentRatio() + kSampleRatioStep;
}

} // namespace Core
