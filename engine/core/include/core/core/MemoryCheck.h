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
// Free memory is read only when the limit is revised: at 50 % of it, then
// after every further tenth of it, and once more when the scan reaches it, so that a reading taken while
// other programs held memory does not end a scan the machine has room for.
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
    // The most the scan may hold, whatever is free; 0: free memory alone
    // decides.
    void setMemoryLimit(std::uint64_t bytes);
    // 0 or less: no frame limit.
    void setMaxImages(int images);

    // True when the scan has run out of memory or frames.
    bool check(const ScanStatistics& statistics);
    // 0 before the first frame of a scan; 1 or more means full.
    float usageRatio() const;

    // What the last check measured, for the log line of a full scan.
    struct Figures {
        std::uint64_t usage = 0;
        // The newest revision's limit; 0 before the first frame.
        std::uint64_t limit = 0;
        int images = 0;
        int maxImages = 0;
    };
    Figures figures() const;

    // The bytes a scan holds by the figures of `statistics`.
    static std::uint64_t usageEstimate(const ScanStatistics& statistics);

private:
    float currentRatio() const;
    bool framesFull() const;
    // What the scan holds plus 80 % of the free memory beyond a reserve,
    // never above the set limit.
    std::uint64_t limitFromFreeMemory() const;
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

    // Usage ratio at which the limit is revised next: 50 % of the first
    // limit, then a tenth of the limit past each revision.
    float m_nextSampleRatio = 0.5f;
};

} // namespace Core
