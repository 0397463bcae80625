#include "PageWords.h"

#include <scannersim/PageTruth.h>
#include <scannersim/ScannerSimulator.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QMap>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace endtoend {

// The words of a text of at least three letters, in lower case.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured().toLower();
    return words;
}

// Share of the expected words (counted with repetition) that were found.
double foundShare(const QStringList& expected, const QStringList& found)
{
    if (expected.isEmpty())
        return 0.0;
    QMap<QString, int> left;
    for (const QString& word : found)
        ++left[word];
    int matched = 0;
    for (const QString& word : expected)
        if (left.value(word) > 0) {
            --left[word];
            ++matched;
        }
    return double(matched) / double(expected.size());
}

bool writeSweptPage(const scannersim::ScannerSimulator& simulator, std::pair<std::uint32_t, std::uint32_t> frames,
    const QString& path)
{
    const cv::Mat& page = simulator.pagePicture();
    if (page.empty())
        return false;
    cv::Mat swept(page.size(), CV_8U, cv::Scalar(0));
    const double scale = scannersim::pagePixelsPerCameraPixel(simulator.pageDotsPerInch());
    for (std::uint32_t number = frames.first; number < frames.second; ++number) {
        const std::optional<scannersim::SentFrame> frame = simulator.sentFrame(number);
        if (!frame)
            continue;
        const cv::Size view = scannersim::viewSizeOfFrame({frame->width, frame->height});
        const cv::Matx23d toPage = scannersim::viewToPage(frame->view, view, scale);
        std::vector<cv::Point> corners;
        for (const cv::Point2d& corner : {cv::Point2d(0, 0), cv::Point2d(view.width, 0),
                 cv::Point2d(view.width, view.height), cv::Point2d(0, view.height)}) {
            const cv::Vec3d at(corner.x, corner.y, 1.0);
            const cv::Vec2d onPage = toPage * at;
            corners.emplace_back(cvRound(onPage[0]), cvRound(onPage[1]));
        }
        cv::fillConvexPoly(swept, corners, cv::Scalar(255));
    }
    cv::Mat picture(page.size(), page.type(), cv::Scalar::all(255));
    page.copyTo(picture, swept);
    return cv::imwrite(path.toStdString(), picture);
}

} // namespace endtoend
