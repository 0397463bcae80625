#include "preproc/balance/BalanceTableCache.h"

#include "foundation/io/RegularFile.h"

#include <opencv2/core.hpp>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace imgproc {

namespace {

std::size_t byteSize(const cv::Mat& table)
{
    return table.total() * table.elemSize();
}

// One file into a scratch table of the same shape; false unless it holds
// exactly one table of finite numbers.
bool readTable(const std::string& path, const cv::Mat& shape, cv::Mat& table)
{
    // A FIFO or device in the cache's place is never read: it could wait for ever.
    const std::optional<std::string> bytes = oal::readRegularFile(path, byteSize(shape));
    if (!bytes || bytes->size() != byteSize(shape))
        return false;
    table.create(shape.rows, shape.cols, shape.type());
    std::memcpy(table.data, bytes->data(), bytes->size());
    return cv::checkRange(table);
}

bool writeTable(const std::string& path, const cv::Mat& table)
{
    const cv::Mat continuous = table.isContinuous() ? table : table.clone();
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(continuous.data), std::streamsize(byteSize(continuous)))
            || !out.flush()) {
            out.close();
            std::remove(partial.c_str());
            return false;
        }
    }
    // Caches are the user's own: each table is for the user alone, whatever
    // the umask (its folder is private too).
    std::error_code error;
    std::filesystem::permissions(
        partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    if (!error)
        std::filesystem::rename(partial, path, error);
    if (error) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace

BalanceTableCache::BalanceTableCache(std::string prefix)
    : m_prefix(std::move(prefix))
{
}

bool BalanceTableCache::load(cv::Mat& slope, cv::Mat& intercept) const
{
    if (m_prefix.empty())
        return false;
    CV_Assert(slope.type() == CV_32FC(slope.channels()) && intercept.size() == slope.size()
        && intercept.type() == slope.type());
    cv::Mat slopeRead;
    cv::Mat interceptRead;
    if (!readTable(slopePath(), slope, slopeRead) || !readTable(interceptPath(), intercept, interceptRead))
        return false;
    slopeRead.copyTo(slope);
    interceptRead.copyTo(intercept);
    return true;
}

bool BalanceTableCache::store(const cv::Mat& slope, const cv::Mat& intercept) const
{
    if (m_prefix.empty())
        return false;
    // Both files are written even when the first fails, as far as they go.
    const bool slopeWritten = writeTable(slopePath(), slope);
    const bool interceptWritten = writeTable(interceptPath(), intercept);
    return slopeWritten && interceptWritten;
}

} // namespace imgproc
