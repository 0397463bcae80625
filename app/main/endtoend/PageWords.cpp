/*
 * Splits texts into lower-case word lists and scores one list against another, so that order,
 * layout and letter case do not count. Both lists need the same splitter, or words cut differently
 * fail to match. The masked page picture gives a reader the expected words' source.
 */
#include "PageWords.h"

#include <scannersim/ScannerSimulator.h>

#include <opencv2/imgcodecs.hpp>

#include <QMap>
#include <QRegularExpression>

namespace endtoend {

namespace {

QStringList matchesInLowerCase(const QString& text, const QRegularExpression& word)
{
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured().toLower();
    return words;
}

} // namespace

// The words of a text of at least three letters, in lower case.
QStringList wordsOf(const QString& text)
{
    // ASCII letters only: "Müller" yields just "ller", as the umlaut ends a run.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return matchesInLowerCase(text, word);
}

QStringList wordsOfAnyLetters(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    return matchesInLowerCase(text, word);
}

// Share of the expected words (counted with repetition) that were found.
double foundShare(const QStringList& expected, const QStringList& found)
{
    // Avoids 0/0, and nothing expected scores as a miss.
    if (expected.isEmpty())
        return 0.0;
    QMap<QString, int> left;
    for (const QString& word : found)
        ++left[word];
    int matched = 0;
    for (const QString& word : expected)
        if (left.value(word) > 0) {
            // Each found word pays for one expected word: "the the" against a single "the" gives
            // 0.5; surplus found words cost nothing.
            --left[word];
            ++matched;
        }
    return double(matched) / double(expected.size());
}

bool writeSweptPage(const scannersim::ScannerSimulator& simulator,
    std::pair<std::uint32_t, std::uint32_t> frames, const QString& path)
{
    const cv::Mat& page = simulator.pagePicture();
    const cv::Mat swept = simulator.sweptPage(frames.first, frames.second);
    if (page.empty() || swept.empty())
        return false;
    cv::Mat picture(page.size(), page.type(), cv::Scalar::all(255));
    // The mask copies only swept pixels; the others stay white.
    page.copyTo(picture, swept);
    return cv::imwrite(path.toStdString(), picture);
}

} // namespace endtoend
