/*
 * Runs the Tesseract engine on a line of text drawn with Qt, and checks how its languages depend
 * on the data folder. What needs the English data or a font is skipped when that is absent, while
 * the checks on a nonexistent folder run everywhere.
 */
#include "core/ocr/TesseractOcr.h"
#include "core/ocr/OcrEngineFactory.h"
#include "testsupport/TestMain.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <opencv2/core/mat.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

bool hasEnglish()
{
    return std::filesystem::exists(ocr::TesseractOcr::defaultDataFolder() + "/eng.traineddata");
}

// Fonts need a GUI application; the offscreen platform needs no display.
bool ensureGuiApplication()
{
    return testsupport::application<QGuiApplication>(true) != nullptr;
}

// One line of black text on white, as a scan of it would look at 300 dpi.
QImage renderedLine(const QString& text)
{
    // One byte per pixel, the layout that CV_8UC1 expects when the image is wrapped later.
    QImage image(900, 140, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(56);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

std::string trimmed(std::string text)
{
    // Cuts blanks and breaks at the end only: "FOX\n\n" becomes "FOX", and a text of nothing but
    // blanks becomes empty.
    const auto end = text.find_last_not_of(" \n\r\t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

TEST(TesseractOcrTest, ReadsARenderedLineOfText)
{
    if (!hasEnglish())
        GTEST_SKIP() << "no English language data in " << ocr::TesseractOcr::defaultDataFolder();
    if (!ensureGuiApplication())
        GTEST_SKIP() << "a non-GUI application already runs: no fonts to render with";

    const QImage line = renderedLine(QStringLiteral("QUICK BROWN FOX"));
    // The matrix uses the image's own bytes without copying them, so line has to outlive picture.
    // The row length is passed because QImage pads rows to four bytes: 900 needs no padding, but a
    // width of 901 would take 904.
    cv::Mat picture(line.height(), line.width(), CV_8UC1, const_cast<uchar*>(line.constBits()),
        static_cast<std::size_t>(line.bytesPerLine()));

    ocr::TesseractOcr engine;
    ASSERT_TRUE(engine.initialize(nullptr));
    EXPECT_TRUE(engine.isReady());
    engine.setResolution(300);
    ocr::ImageRef image(&picture);
    std::int64_t progress = 0;
    EXPECT_EQ(trimmed(engine.recognizeText(image, 0, progress)), "QUICK BROWN FOX");
    EXPECT_EQ(progress, 100);
}

TEST(TesseractOcrTest, LanguagesFollowTheInstalledPacks)
{
    // With no data folder each step has to refuse quietly, and recognition without a loaded
    // language gives an empty text instead of failing.
    ocr::TesseractOcr empty("/nonexistent-ocr-data");
    EXPECT_TRUE(empty.getSupportedLanguages().empty());
    EXPECT_FALSE(empty.initialize(nullptr));
    EXPECT_FALSE(empty.setLanguage(0));
    EXPECT_FALSE(empty.isReady());
    cv::Mat picture(10, 10, CV_8UC1, cv::Scalar(255));
    ocr::ImageRef image(&picture);
    std::int64_t progress = 0;
    EXPECT_EQ(empty.recognizeText(image, 0, progress), "");

    if (!hasEnglish())
        GTEST_SKIP() << "no English language data in " << ocr::TesseractOcr::defaultDataFolder();
    ocr::TesseractOcr engine;
    EXPECT_EQ(engine.getSupportedLanguages().count(0), 1U);
    EXPECT_TRUE(engine.setLanguage(0));
    EXPECT_FALSE(engine.setLanguage(-1));
    // 77 is an id LanguageTable knows, yet the engine still has to refuse it.
    EXPECT_FALSE(engine.setLanguage(77));
    EXPECT_TRUE(ocr::isOcrEngineAvailable(ocr::EOcrEngineKind_Tesseract));
}
