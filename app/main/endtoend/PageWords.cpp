#include "PageWords.h"

#include <scannersim/ScannerSimulator.h>

#include <opencv2/imgcodecs.hpp>

#include <QMap>
#include <QRegularExpression>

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
    const cv::Mat swept = simulator.sweptPage(frames.first, frames.second);
    if (page.empty() || swept.empty())
        return false;
    cv::Mat picture(page.size(), page.type(), cv::Scalar::all(255));
    page.copyTo(picture, swept);
    return cv::imwrite(path.toStdString(), picture);
}

} // namespace endtoend
