#include "scannersim/PageFile.h"

#include <QImageReader>
#include <QSize>
#include <QString>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace scannersim {

namespace {

// Smaller than a few lines of print, or larger than a poster at a high
// resolution, is no page: it would give a sweep of nothing, or hold
// gigabytes.
constexpr int kMinimumSide = 64;
constexpr int kMaximumSide = 20000;
constexpr double kMaximumPixels = 150e6;

cv::Mat refuse(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return {};
}

// Why a picture of that size is no page, or "".
std::string sizeRefusal(int width, int height)
{
    const std::string size = "the picture (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    if (width < kMinimumSide || height < kMinimumSide)
        return size + " is smaller than a page (" + std::to_string(kMinimumSide) + " pixels a side)";
    if (width > kMaximumSide || height > kMaximumSide || double(width) * height > kMaximumPixels)
        return size + " is larger than a page can be";
    return "";
}

} // namespace

cv::Mat asPagePicture(const cv::Mat& picture, std::string* error)
{
    if (picture.empty())
        return refuse(error, "the picture is empty");
    if (picture.depth() != CV_8U)
        return refuse(error, "the picture is not 8 bits a channel");
    if (const std::string why = sizeRefusal(picture.cols, picture.rows); !why.empty())
        return refuse(error, why);
    cv::Mat page;
    switch (picture.channels()) {
    case 1:
        cv::cvtColor(picture, page, cv::COLOR_GRAY2BGR);
        break;
    case 3:
        page = picture.clone();
        break;
    case 4:
        cv::cvtColor(picture, page, cv::COLOR_BGRA2BGR);
        break;
    default:
        return refuse(error, "the picture has " + std::to_string(picture.channels()) + " channels");
    }
    return page;
}

cv::Mat readPagePicture(const std::string& path, std::string* error)
{
    // The size its header gives is checked before anything is decoded: a
    // small file can name a picture of gigabytes.
    const QSize size = QImageReader(QString::fromStdString(path)).size();
    if (!size.isValid())
        return refuse(error, "cannot read " + path + " as a picture");
    if (const std::string why = sizeRefusal(size.width(), size.height()); !why.empty())
        return refuse(error, path + ": " + why);
    cv::Mat picture;
    try {
        picture = cv::imread(path, cv::IMREAD_COLOR);
    } catch (const cv::Exception& e) {
        return refuse(error, "cannot read " + path + ": " + e.what());
    }
    if (picture.empty())
        return refuse(error, "cannot read " + path + " as a picture");
    std::string why;
    cv::Mat page = asPagePicture(picture, &why);
    if (page.empty())
        return refuse(error, path + ": " + why);
    return page;
}

bool isPageResolution(int dotsPerInch)
{
    return dotsPerInch >= 50 && dotsPerInch <= 2400;
}

} // namespace scannersim
