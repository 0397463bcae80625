/*
 * Runs the file controller and the save dialog against the real OCR dispatcher instead of a
 * scripted one. Each test first destroys the current dispatcher, so that the next use creates a
 * fresh one, then feeds in a drawn page with a known sentence and inspects the files that come
 * out. Processing reports its results through signals, so the tests collect these by kind and wait
 * with generous time limits, while saveAsAndWait() gives its result directly.
 */
#include "scans/output/FileController.h"
#include "scans/output/SaveDialog.h"

#include "ocrgate/OcrDispatcher.h"

#include "testsupport/Eventually.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a missing output fails the text checks rather
// than stopping the test.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A 300-dpi page of the given size holding one line of black print.
QImage printedLine(const QSize& size, const QString& text)
{
    QImage page(size, QImage::Format_RGB32);
    // Resolution is stored per metre: 11811 * 0.0254 is about 300 dots per inch.
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    // At 300 dpi, 50 pixels are 50 / 300 * 72 = 12 points, an ordinary print size.
    font.setPixelSize(50);
    painter.setFont(font);
    // The position is the left end of the baseline, not the top corner. A page of 2480 x 600 puts
    // it at (206, 250), which leaves room above for the letters.
    painter.drawText(size.width() / 12, size.height() * 5 / 12, text);
    return page;
}

// With the real library, the HTML output shows the page image through an
// absolute file URL that resolves to the image written beside it.
TEST(FileControllerWithTesseract, ProducesTextAndHtmlReferencingThePageByFileUrl)
{
    testsupport::TempDir temp;
    const QString folder = QString::fromStdString((temp / "FilePreview_" / "000MOUSE").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    OcrDispatcher::destroy(); // whatever an earlier test left: the real one from here

    const QImage page
        = printedLine(QSize(2480, 600), QStringLiteral("Quarterly report of the garden society"));

    FileController controller;
    // Keyed by kind, so a second file of the same kind replaces the first and does not raise the
    // count.
    QMap<int, QString> done;
    QObject::connect(&controller, &FileController::processingDone,
        [&](const QString& path, int kind) { done.insert(kind, path); });
    controller.startProcessing(page, folder + QStringLiteral("/SCAN0000"));
    // JPEG, PNG, text, PDF, the Word document, the workbooks (".xls" and
    // ".xlsx" share a kind) and the XML workbook.
    ASSERT_TRUE(testsupport::eventually([&] { return done.size() == 7; }, std::chrono::seconds(240)));
    // The count can reach 7 when just one of the two workbooks has reported, so the remaining work
    // is waited for before the files are read.
    controller.waitForAllRunningTasks();

    EXPECT_TRUE(readAll(folder + QStringLiteral("/SCAN0000.txt")).contains(QStringLiteral("garden society")));
    const QString html = readAll(folder + QStringLiteral("/SCAN0000.html"));
    // Captures what stands between the quotes of the first image's src attribute.
    const QRegularExpressionMatch image
        = QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).match(html);
    ASSERT_TRUE(image.hasMatch()) << html.toStdString();
    const QUrl url(image.captured(1));
    EXPECT_EQ(url.scheme(), QStringLiteral("file"));
    EXPECT_EQ(QFileInfo(url.toLocalFile()).absolutePath(), folder);
    // Loading the image through the URL proves that it resolves, and the equal size that it shows
    // the whole page.
    EXPECT_EQ(QImage(url.toLocalFile()).size(), page.size());
}

// Every type the save dialog offers with the real library is one the file
// controller really writes, in that type.
TEST(FileControllerWithTesseract, WritesEveryTypeTheSaveDialogOffers)
{
    testsupport::TempDir temp;
    OcrDispatcher::destroy();
    OcrDispatcher* ocr = OcrDispatcher::getInstance();
    // Initialisation goes on after getInstance() returns; the supported formats are read only once
    // it has finished.
    ASSERT_TRUE(testsupport::eventually([ocr] { return ocr->isOcrInitialized(); }, std::chrono::seconds(60)));

    const QImage page = printedLine(QSize(1240, 400), QStringLiteral("Minutes of the garden society"));

    SaveDialog dialog;
    dialog.setFormats(ocr->getSupportedFormats());
    FileController controller;
    // Takes the suffix out of a dialog filter: "PNG (*.png)" gives "png". A filter with several
    // patterns would not match, and the assertion in the loop would stop the test.
    const QRegularExpression suffixOfFilter(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
    for (const QString& filter : dialog.nameFilters()) {
        const QString suffix = suffixOfFilter.match(filter).captured(1);
        ASSERT_FALSE(suffix.isEmpty()) << filter.toStdString();
        // The suffix is all that tells the controller which type to write: "saved." and "png" make
        // "saved.png".
        const QString target = QString::fromStdString((temp / "saved.").string()) + suffix;
        EXPECT_TRUE(controller.saveAsAndWait(page, target)) << filter.toStdString();
        const QString contents = readAll(target);
        QFile file(target);
        // The signatures are compared as raw bytes, because decoding them as UTF-8 in readAll()
        // would alter values such as 0xD0 0xCF.
        const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
        if (suffix == QLatin1String("txt") || suffix == QLatin1String("xml")) {
            EXPECT_TRUE(contents.contains(QStringLiteral("garden"))) << filter.toStdString();
        } else if (suffix == QLatin1String("doc") || suffix == QLatin1String("xls")) {
            // Word 97 and Excel 97 files are compound documents.
            EXPECT_EQ(head, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) << filter.toStdString();
        } else if (suffix == QLatin1String("xlsx")) {
            // An .xlsx file is a ZIP archive, which begins with this local file header signature.
            EXPECT_TRUE(head.startsWith("PK\x03\x04")) << filter.toStdString();
        } else if (suffix == QLatin1String("pdf")) {
            EXPECT_TRUE(contents.startsWith(QStringLiteral("%PDF"))) << filter.toStdString();
        } else {
            QImageReader reader(target);
            // Makes the reader judge by the bytes alone; otherwise the file name could influence
            // the format it reports.
            reader.setDecideFormatFromContent(true);
            // Qt calls the format "jpeg" while the suffix is "jpg"; the other image suffixes equal
            // their format names.
            EXPECT_EQ(QString::fromLatin1(reader.format()), suffix == QLatin1String("jpg") ? "jpeg" : suffix)
                << filter.toStdString();
            EXPECT_EQ(reader.size(), page.size()) << filter.toStdString();
        }
    }
}

// Without the office converter the office formats are not offered, and
// every other format still saves.
TEST(FileControllerWithTesseract, WithoutTheOfficeConverterTheOtherFormatsStillSave)
{
    testsupport::TempDir temp;
    testsupport::TempDir noPrograms;
    OcrDispatcher::destroy();
    OcrDispatcher* ocr = nullptr;
    {
        // PATH names just the empty folder while getInstance() runs and is restored at the closing
        // brace, before the wait below. The test thus relies on the converter being looked up
        // inside that call.
        const testsupport::ScopedEnvironment hidden("PATH", noPrograms.path().string());
        ocr = OcrDispatcher::getInstance();
    }
    ASSERT_TRUE(testsupport::eventually([ocr] { return ocr->isOcrInitialized(); }, std::chrono::seconds(60)));

    SaveDialog dialog;
    dialog.setFormats(ocr->getSupportedFormats());
    // The comparison is exact, so an extra filter or a changed order fails as well.
    EXPECT_EQ(dialog.nameFilters(),
        (QStringList{"PNG (*.png)", "JPEG (*.jpg)", "BMP (*.bmp)", "PDF (*.pdf)", "TXT (*.txt)"}));
    FileController controller;
    // BMP is offered by the dialog but is not in the controller's own list, which is why four
    // kinds are awaited below and not five.
    EXPECT_EQ(controller.getSupportedFileFormats(),
        (SupportedFileFormats{SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf,
            SupportedFileFormat_Text}));

    const QImage page = printedLine(QSize(1240, 400), QStringLiteral("Minutes of the garden society"));
    QMap<int, QString> done;
    QObject::connect(&controller, &FileController::processingDone,
        [&](const QString& path, int kind) { done.insert(kind, path); });
    const QString folder = QString::fromStdString(temp.path().string());
    controller.startProcessing(page, folder + QStringLiteral("/SCAN0000"));
    ASSERT_TRUE(testsupport::eventually([&] { return done.size() == 4; }, std::chrono::seconds(240)));
    controller.waitForAllRunningTasks();
    // QMap returns its keys in ascending order, so the expected list follows the numeric values of
    // the kinds, not the order in which the files were finished.
    EXPECT_EQ(done.keys(),
        (QList<int>{SupportedFileFormat_Jpeg, SupportedFileFormat_Pdf, SupportedFileFormat_Text,
            SupportedFileFormat_Png}));
    EXPECT_TRUE(readAll(done.value(SupportedFileFormat_Text)).contains(QStringLiteral("garden")));
    // Looks on disk too, since a file written without a signal would not show up in the map.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/SCAN0000.doc")));
    OcrDispatcher::destroy(); // the next test finds the converter again
}

} // namespace
