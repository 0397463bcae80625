/*
 * Picks the folder for cached colour balance tables and builds the balancer that uses them. The
 * file prefix carries a hash of the frame size, the channel mode and the calibration, so a changed
 * input leads to a new name instead of stale tables. An empty string means no caching all the way
 * through: no folder gives an empty prefix, and with that BalanceTableCache neither loads nor
 * stores.
 */
#include "preproc/balance/ColorBalancerFactory.h"

#include "BalanceLog.h"

#include <foundation/logging/BaseLogger.h>

#include <QStandardPaths>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace imgproc {

namespace {

// FNV-1a over the bytes of everything the tables depend on.
class Digest {
public:
    template <typename T> void add(const T& value)
    {
        // Hashes the raw bytes of the value, so T must have no padding, as with integers, floats
        // and bool; padding could make equal values hash differently.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            m_value ^= byte;
            m_value *= 1099511628211ull;
        }
    }
    void add(const Utilities::SamplingPointList& points)
    {
        // The count goes first so that the border between two lists matters: 2 points followed by
        // 3 feed other bytes than 3 followed by 2. Points go in field by field, which keeps struct
        // padding out.
        add(std::uint64_t(points.size()));
        for (const Utilities::SamplingPoint& point : points) {
            add(point.x);
            add(point.y);
            for (unsigned char value : point.values)
                add(value);
        }
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 14695981039346656037ull;
};

// Raised whenever the fitting changes, so old tables are not taken for new.
constexpr std::uint32_t kTableFormatVersion = 1;

} // namespace

std::string defaultColorBalanceCacheFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return std::string();
    const std::filesystem::path folder
        = std::filesystem::path(base.toStdString()) / "Quillpad" / "colour-balance";
    std::error_code error;
    // A folder that already exists is no error, and its permissions are then set to the owner
    // alone again.
    std::filesystem::create_directories(folder, error);
    if (!error)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error || !std::filesystem::is_directory(folder)) {
        LoggerSingleton::instance().logWarning(
            kBalanceLogTag, "No colour balance cache folder %s: %s", folder.c_str(), error.message().c_str());
        return std::string();
    }
    return folder.string();
}

std::string colorBalanceCachePrefix(const std::string& folder, int width, int height, bool fourChannels,
    const ColorBalanceCalibration& calibration)
{
    if (folder.empty())
        return std::string();
    Digest digest;
    // The order of these calls is part of the key: reordering them or adding a field renames the
    // cache files, and the tables are fitted afresh.
    digest.add(kTableFormatVersion);
    digest.add(width);
    digest.add(height);
    digest.add(fourChannels);
    digest.add(calibration.firstSamplingPoints);
    digest.add(calibration.secondSamplingPoints);
    for (float factor : calibration.smoothingFactors)
        digest.add(factor);
    digest.add(calibration.levelCount);
    digest.add(calibration.smoothingIterations);
    for (int target : calibration.firstTargets)
        digest.add(target);
    for (int target : calibration.secondTargets)
        digest.add(target);
    char name[64];
    // 15 characters of text and 16 zero-padded hex digits make 31, which fits the buffer.
    std::snprintf(
        name, sizeof(name), "colour-balance-%016llx", static_cast<unsigned long long>(digest.value()));
    return (std::filesystem::path(folder) / name).string();
}

std::shared_ptr<ColorBalancerNurbsOpenCV> createColorBalancerNurbsOpenCV(
    const Utilities::SamplingPointList& firstSamplingPoints,
    const Utilities::SamplingPointList& secondSamplingPoints, int width, int height,
    const std::array<int, 4>& /*region*/, const std::array<float, 3>& smoothingFactors, unsigned levelCount,
    unsigned smoothingIterations, const std::shared_ptr<const Utilities::ConfigCore>& /*config*/,
    bool fourChannels, const std::array<int, 3>& firstTargets, const std::array<int, 3>& secondTargets,
    const std::string& cacheFolder)
{
    ColorBalanceCalibration calibration;
    calibration.firstSamplingPoints = firstSamplingPoints;
    calibration.secondSamplingPoints = secondSamplingPoints;
    calibration.smoothingFactors = smoothingFactors;
    calibration.levelCount = levelCount;
    calibration.smoothingIterations = smoothingIterations;
    calibration.firstTargets = firstTargets;
    calibration.secondTargets = secondTargets;
    // The constructor loads or fits the tables, so without cached ones an empty sampling list or
    // samples that miss the frame leave here as std::runtime_error.
    return std::make_shared<ColorBalancerNurbsOpenCV>(width, height, fourChannels, calibration,
        colorBalanceCachePrefix(cacheFolder, width, height, fourChannels, calibration));
}

} // namespace imgproc
