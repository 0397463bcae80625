#include "PreprocFuzzEntries.h"
#include "ScratchFolder.h"

#include "preproc/balance/BalanceTableCache.h"

#include <opencv2/core.hpp>

namespace qpfuzz {

namespace {

// Tables of a 6 × 4 sensor with four channels: 384 bytes each.
constexpr int kWidth = 6;
constexpr int kHeight = 4;

} // namespace

bool balanceCache(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return true;
    const std::size_t cut = std::min<std::size_t>(size - 1, std::size_t(data[0]) * 4);
    const std::string prefix = scratchFolder() + "/cache";
    writeScratchFile("cache_slope.bin", data + 1, cut);
    writeScratchFile("cache_intercept.bin", data + 1 + cut, size - 1 - cut);

    const imgproc::BalanceTableCache cache(prefix);
    cv::Mat slope(kHeight, kWidth, CV_32FC4, cv::Scalar::all(7));
    cv::Mat intercept(kHeight, kWidth, CV_32FC4, cv::Scalar::all(7));
    const cv::Mat slopeBefore = slope.clone();
    const cv::Mat interceptBefore = intercept.clone();
    if (!cache.load(slope, intercept))
        // Refused: the tables are as they were.
        return cv::norm(slope, slopeBefore, cv::NORM_INF) == 0
            && cv::norm(intercept, interceptBefore, cv::NORM_INF) == 0;
    // Read: tables of their shape holding finite numbers only, which store
    // and read back the same.
    if (slope.size() != slopeBefore.size() || slope.type() != CV_32FC4 || !cv::checkRange(slope)
        || !cv::checkRange(intercept))
        return false;
    if (!cache.store(slope, intercept))
        return true; // the scratch folder may be full; nothing to compare
    cv::Mat slopeAgain = slopeBefore.clone(), interceptAgain = interceptBefore.clone();
    return cache.load(slopeAgain, interceptAgain) && cv::norm(slope, slopeAgain, cv::NORM_INF) == 0
        && cv::norm(intercept, interceptAgain, cv::NORM_INF) == 0;
}

} // namespace qpfuzz
