#pragma once

#include <opencv2/core/mat.hpp>

#include <string>

namespace imgproc {

// The colour balancer's two tables on disk: prefix + "_slope.bin" and
// prefix + "_intercept.bin", each the raw table (rows of channel-interleaved
// 32-bit floats in machine order, no header, no padding). An empty prefix
// means no disk cache.
class BalanceTableCache {
public:
    explicit BalanceTableCache(std::string prefix);

    const std::string& prefix() const { return m_prefix; }
    std::string slopePath() const { return m_prefix + "_slope.bin"; }
    std::string interceptPath() const { return m_prefix + "_intercept.bin"; }

    // Fills both tables (continuous float matrices of their final shape) from
    // the files. False, leaving the tables untouched, unless both files exist,
    // are exactly one table long and hold only finite numbers.
    bool load(cv::Mat& slope, cv::Mat& intercept) const;
    // Writes both files, each through a temporary file renamed into place so
    // that an interrupted write never leaves a partial table behind. False
    // when a file could not be written.
    bool store(const cv::Mat& slope, const cv::Mat& intercept) const;

private:
    std::string m_prefix;
};

} // namespace imgproc
