/*
 * Prints scans to PDF through the real print dialog and measures the rendered page, then checks
 * the parts of PrintDialog that need no dialog: printImage with a given printer and the arithmetic
 * of placement. The dialog tests register what to do with the dialog before they call run(), then
 * wait for the printFinished signal or for a window to come or go. The fixture keeps the parent
 * window, the PrintDialog and the spy on its signal together for one test.
 */
#include "scans/output/PrintDialog.h"

#include "DialogDriver.h"
#include "FileControllerFixture.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// 300 dots per inch divided by 0.0254 metres per inch is 11811.02, rounded to a whole number.
constexpr int kDotsPerMeter300 = 11811;

// A 4 x 2 inch scan at 300 dpi: blue inside a black frame.
QImage landscapeScan()
{
    QImage image(1200, 600, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter300);
    image.setDotsPerMeterY(kDotsPerMeter300);
    image.fill(Qt::black);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is returned. The frame is 12 pixels wide, or 0.04 inch, which is about 3 pixels at
    // 72 dpi.
    QPainter(&image).fillRect(image.rect().adjusted(12, 12, -12, -12), QColor(40, 90, 220));
    return image;
}

// The bounding box of everything that is not white paper.
QRect inkBox(const QImage& page)
{
    // Starts as a null rectangle and grows by one pixel at a time; a blank page returns it still
    // null. The scan's blue has a grey value of 93, so it counts as ink like the black frame.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The order of the members matters: m_print takes m_window as its parent and m_finished watches
// m_print, so each is built after, and destroyed before, the one it depends on.
class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(900, 700);
        m_window.show();
        ASSERT_TRUE(testsupport::windowExposed(&m_window));
    }

    // Prints through the dialog as a user does: the PDF printer, the file
    // name typed, then Print.
    void printToFile(const QImage& image, const QString& pdf)
    {
        // Registered before run(), so that the handler is already waiting when the dialog opens.
        dialogdriver::whenShown([this] { return m_print.printDialog(); },
            [&](QWidget* dialog) {
                dialogdriver::typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
                EXPECT_TRUE(dialogdriver::clickButton(dialog, QStringLiteral("Print")));
            });
        m_print.run(image);
        // The callers read the PDF next, so printing has to be over before this returns.
        ASSERT_TRUE(testsupport::eventually([&] { return !m_finished.isEmpty(); }));
    }

    QString path(const char* name) const { return QString::fromStdString((m_folder / name).string()); }

    QWidget m_window;
    PrintDialog m_print{&m_window};
    QSignalSpy m_finished{&m_print, &PrintDialog::printFinished};
    testsupport::TempDir m_folder;
};

TEST_F(PrintDialogTest, PrintsTheScanAtItsSizeCentredAtTheTopOfALandscapePage)
{
    const QString pdf = path("printed.pdf");
    printToFile(landscapeScan(), pdf);
    EXPECT_TRUE(m_finished.at(0).at(0).toBool());
    EXPECT_EQ(dialogdriver::messageBoxOf(&m_window), nullptr);

    const QString info = pdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // pdfinfo gives the width first; a landscape A4 page is about 842 x 595 points.
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape for a wide scan";

    // At 72 dpi a pixel is a point: the scan is 4 x 2 inches on paper.
    const auto picture = testsupport::testOutputFolder("PrintDialog") / "printed-page";
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
        {"-r", "72", "-png", "-singlefile", pdf, QString::fromStdString(picture.string())});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
    // With -singlefile, pdftoppm adds ".png" to the name it is given.
    const QImage page(QString::fromStdString(picture.string()) + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QRect box = inkBox(page);
    // 4 inches at 72 dpi are 288 pixels and 2 inches are 144. The margin of 2 allows for edges
    // softened in rendering.
    EXPECT_NEAR(box.width(), 288, 2);
    EXPECT_NEAR(box.height(), 144, 2);
    EXPECT_NEAR(box.center().x(), page.width() / 2.0, 2);
    EXPECT_LT(box.top(), 72) << "at the top of the printable area";
    // The middle of the scan is blue, so this also shows that the colours came through and not
    // only the outline.
    const QColor middle = page.pixelColor(box.center());
    EXPECT_NEAR(middle.red(), 40, 3);
    EXPECT_NEAR(middle.green(), 90, 3);
    EXPECT_NEAR(middle.blue(), 220, 3);
}

// Only a scan wider than it is tall gets landscape; the square one stays portrait.
TEST_F(PrintDialogTest, OffersLandscapeForAWideScanAndPortraitOtherwise)
{
    const std::pair<QSize, QPageLayout::Orientation> cases[] = {
        {{3000, 2000}, QPageLayout::Landscape},
        {{2000, 2000}, QPageLayout::Portrait},
        {{2000, 3000}, QPageLayout::Portrait},
    };
    for (const auto& [size, orientation] : cases) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::optional<QPageLayout::Orientation> offered;
        dialogdriver::whenShown([this] { return m_print.printDialog(); },
            [&](QWidget* dialog) {
                // Read while the dialog is open, because printDialog() is null once it has closed.
                offered = m_print.printDialog()->printer()->pageLayout().orientation();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        m_print.run(image);
        // Waits for the dialog to be gone as well, or the handler of the next case could catch the
        // old one.
        ASSERT_TRUE(
            testsupport::eventually([&] { return offered.has_value() && m_print.printDialog() == nullptr; }));
        EXPECT_EQ(*offered, orientation) << size.width() << "x" << size.height();
    }
    EXPECT_TRUE(m_finished.isEmpty()) << "cancelling prints nothing";
}

TEST_F(PrintDialogTest, TellsTheUserWhenThereIsNothingToPrint)
{
    m_print.run(QImage());
    // An empty image must not open the print dialog at all; the message box is the only window
    // expected.
    EXPECT_EQ(m_print.printDialog(), nullptr);
    QWidget* box = nullptr;
    ASSERT_TRUE(
        testsupport::eventually([&] { return (box = dialogdriver::messageBoxOf(&m_window)) != nullptr; }));
    EXPECT_TRUE(qobject_cast<QMessageBox*>(box)->text().startsWith(QStringLiteral("Printing failed.")));
    dialogdriver::savePicture(box, "PrintDialog", "printing-failed.png");
    EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("OK")));
    EXPECT_TRUE(testsupport::eventually([&] { return dialogdriver::messageBoxOf(&m_window) == nullptr; }));
}

TEST_F(PrintDialogTest, ReportsAPrinterThatCannotStart)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder is never created, so the printer cannot open its output file. The last check
    // makes sure that no file appeared there.
    printer.setOutputFileName(path("missing-folder/printed.pdf"));
    QString why;
    EXPECT_FALSE(PrintDialog::printImage(printer, landscapeScan(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("missing-folder/printed.pdf")));
}

TEST_F(PrintDialogTest, RefusesAPrinterWhenNoneIsInstalled)
{
    // The refusal depends on the machine: with a printer installed, the message expected below
    // would not apply.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    QString why;
    EXPECT_FALSE(PrintDialog::printImage(printer, landscapeScan(), &why));
    EXPECT_EQ(why, QStringLiteral("This operation could not be executed, because no printers are installed"));
}

// The image is scaled by printer dpi over image dpi, shrunk in proportion if it exceeds the
// printable area, and centred across with y at 0. The tall strip of 300 x 6000 becomes 600 x
// 12000, then 340 x 6800 to fit the height, and x is (4800 - 340) / 2 = 2230.
TEST(PrintPlacementTest, PhysicalSizeReducedToThePrintableAreaCentredAtTheTop)
{
    struct Case {
        const char* what;
        QSize image;
        double imageDpi;
        QSizeF printable;
        double printerDpi;
        QRectF expected;
    };
    // The A4 scan would be 4960 wide at 600 dpi, so the width of 4800 limits it. An image dpi of 0
    // must not be divided by: the pixels are taken one to one, and x is (4800 - 1000) / 2 = 1900.
    const Case cases[] = {
        {"an A4 scan on a 600 dpi printer, reduced to the width", {2480, 3508}, 300, {4800, 6800}, 600,
            {0, 0, 4800, 3508 * 4800.0 / 2480}},
        {"a small scan at its size", {300, 150}, 300, {4800, 6800}, 600, {2100, 0, 600, 300}},
        {"a tall strip, reduced to the height", {300, 6000}, 300, {4800, 6800}, 600, {2230, 0, 340, 6800}},
        {"no resolution: one image pixel per printer pixel", {1000, 500}, 0, {4800, 6800}, 600,
            {1900, 0, 1000, 500}},
    };
    for (const Case& c : cases) {
        const QRectF got = PrintDialog::placement(c.image, c.imageDpi, c.printable, c.printerDpi);
        EXPECT_NEAR(got.x(), c.expected.x(), 1e-6) << c.what;
        EXPECT_NEAR(got.y(), c.expected.y(), 1e-6) << c.what;
        EXPECT_NEAR(got.width(), c.expected.width(), 1e-6) << c.what;
        EXPECT_NEAR(got.height(), c.expected.height(), 1e-6) << c.what;
    }
}

} // namespace
