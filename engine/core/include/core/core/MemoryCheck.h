#pragma once

#include "core/core/ScanStatistics.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace Core {

// Watches how much memory a scan holds (live image, baker frames,
// recordings) against a limit derived from the configured maximum and the
// memory still free, and against a frame limit. The scan loop checks after
// every preprocessed frame; the facade reads the usage ratio from any thread.
class MemoryCheck {
public:
    // Free main memory in bytes; -1 when unknown.
    using FreeMemorySource = std::function<std::int64_t()>;

    static constexpr std::uint64_t kNoUsage = std::numeric_limits<std::uint64_t>::max();

    // One revision of the limit.
    struct Sample {
        std::uint64_t limit = 0;
        // kNoUsage for the first sample of a scan.
        std::uint64_t usage = kNoUsage;
        // -1 for the first sample of a scan.
        float ratio = -1.0f;
    };

    // Free memory as the operating system reports it.
    MemoryCheck();
    explicit MemoryCheck(FreeMemorySource freeMemory);
    virtual ~MemoryCheck() = default;

    MemoryCheck(const MemoryCheck&) = delete;
    MemoryCheck& operator=(const MemoryCheck&) = delete;

    void reset();
    // 0: derive the limit from free memory alone.
    void setMemoryLimit(std::uint64_t bytes);
    // 0 or less: no frame limit.
    void setMaxImages(int images);

    // True when the scan has run out of memory or frames.
    bool check(const ScanStatistics& statistics);
    // 0 before the first frame of a scan; 1 or more means full.
    float usageRatio() const;

    // The bytes a scan holds by the figures of `statistics`.
    static std::uint64_t usageEstimate(const ScanStatistics& statistics);

private:
    float currentRatio() const;
    std::uint64_t freeMemoryShare() const;
    void takeFirstSample();
    void takeFurtherSample();

    FreeMemorySource m_freeMemory;
    std::uint64_t m_limit = 0;
    std::uint64_t m_usage = 0;
    int m_maxImages = 0;
    int m_images = 0;
    bool m_initialized = false;
    std::vector<Sample> m_samples;
    mutable std::mutex m_mutex;

    // Usage ratio at which the limit is revised next: 50 %, 60 %, ... of
    // the current limit; set afresh by the first sample of each scan.
    float m_nextSampleRatio;
};

} // namespace Core
