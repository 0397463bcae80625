/*
 * Passes the fuzz bytes through a scratch file to the page reader and judges what comes back.
 */
#include "ScannerSimFuzzEntries.h"
#include "ScratchFolder.h"

#include "scannersim/PageFile.h"

#include <string>

namespace qpfuzz {

bool pagePicture(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    const cv::Mat page = scannersim::readPagePicture(writeScratchFile("page", data, size), &why);
    // A refused picture holds the invariant only if a reason came with it.
    if (page.empty())
        return !why.empty();
    return page.type() == CV_8UC3 && page.cols >= 64 && page.rows >= 64 && page.cols <= 20000
        && page.rows <= 20000;
}

} // namespace qpfuzz
