/*
 * Follows an accepted or opened image through the controller to its output: numbered names,
 * saving, opening, recognised text and the clipboard. The fixture stores one 40 by 30 page, so
 * editModeClosed(0) can hand it on at once and set the preview path. A save then either copies a
 * file already made at that path or asks the file output to write a new one. The tests plant such
 * files themselves and tell the two ways apart by counting "output.saveAs" in the shared call
 * list. Results are also read from the processed base paths and the messages shown to the user.
 */
#include "controller/ControllerFixture.h"

#include "scans/store/ScanManager.h"
#include "testsupport/BlankPng.h"
#include "testsupport/Eventually.h"
#include "testsupport/FullDisk.h"

#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace {

using controllertest::ControllerFixture;

class ScanOutputTest : public ControllerFixture {
protected:
    ScanOutputTest()
    {
        // Settings persist between tests, so they go back to their defaults before the controller
        // is made and can read them.
        pb_utilities::ConfigUi config;
        config.resetProperty(configUi::filenamePrefix);
        config.resetProperty(configUi::scansDirectory);
        config.resetProperty(configUi::enableScanHistory);
        makeController();
        controller->initScanViewer();
        // The same page is both the stored scan and the edited selection, so a size of 40 by 30 in
        // a later check means this page was used or kept.
        QImage page(40, 30, QImage::Format_ARGB32);
        page.fill(Qt::darkBlue);
        store().addScan(page, QRect(0, 0, 40, 30), 0.0F);
        store().setImageSelectionScan(Scan::Pointer(new Scan(page))); // as the edit view leaves it
        // The slot holds its own share of the list. The controller belongs to the base class and
        // outlives this class's members, so a message sent while it is torn down still has a list
        // to go to.
        messages = std::make_shared<QStringList>();
        QObject::connect(controller.get(), &shell::ControlWindow::showIntegratedMessage,
            [list = messages](const QString& message, bool, bool) { list->append(message); });
    }
    ~ScanOutputTest() override { store().clear(); }

    static ScanManager& store() { return *pb_utilities::GenericLazySingleton<ScanManager>::instance(); }
    // Gives the absolute path below the preview folder; preview("000MOUSE/SCAN0001") ends in
    // "/temp/FilePreview_/000MOUSE/SCAN0001".
    std::string preview(const std::string& rest) const
    {
        return QDir(QString::fromStdString((dir / "temp").string())).absolutePath().toStdString()
            + "/FilePreview_/" + rest;
    }
    // An empty name gives the test's folder itself, which is how the tests list it.
    QString userFile(const char* name) const { return QString::fromStdString((dir / name).string()); }

    std::shared_ptr<QStringList> messages;
};

TEST_F(ScanOutputTest, EachAcceptedScanTakesTheNextNumberedName)
{
    // The number is raised before it is used, so the first scan after a reset is SCAN0001 and not
    // SCAN0000.
    controller->editModeClosed(0);
    controller->editModeClosed(0);
    // The setting holds the last name used. After 9999 the number wraps to 0000 and the folder
    // moves on from 000MOUSE to 001MOUSE, so the new name does not fall on an earlier scan in the
    // old folder.
    pb_utilities::ConfigUi().set(configUi::filenamePrefix, QStringLiteral("SCAN9999"));
    controller->editModeClosed(0);
    EXPECT_EQ(output->processedBasePaths,
        (std::vector<std::string>{
            preview("000MOUSE/SCAN0001"), preview("000MOUSE/SCAN0002"), preview("001MOUSE/SCAN0000")}));
    // What is stored is the name just taken, not the one to come, in step with the base path
    // handed to the output.
    EXPECT_EQ(pb_utilities::ConfigUi().filenamePrefix(), QStringLiteral("SCAN0000"));
    EXPECT_EQ(pb_utilities::ConfigUi().scansDirectory(), QStringLiteral("001MOUSE"));
}

TEST_F(ScanOutputTest, WithoutScanHistoryEveryScanUsesTheSameName)
{
    pb_utilities::ConfigUi().set(configUi::enableScanHistory, false);
    controller->editModeClosed(0);
    controller->editModeClosed(0);
    // Must hold before the two elements are read by index.
    ASSERT_EQ(output->processedBasePaths.size(), 2U);
    EXPECT_EQ(output->processedBasePaths[0], output->processedBasePaths[1]);
}

TEST_F(ScanOutputTest, SavingAsNeverLosesTheUsersExistingFile)
{
    const QString target = userFile("keep.png");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    output->failSaving = true;
    // No scan has been accepted yet, so there is no finished file to copy and the save depends on
    // the output, which is set to fail.
    controller->saveDocumentAs(target);
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the user's own file"));
    }
    EXPECT_EQ(messages->last(), QStringLiteral("Saving failed"));

    output->failSaving = false;
    controller->saveDocumentAs(target);
    EXPECT_EQ(messages->last(), QStringLiteral("Saving successful"));
    const QImage saved(target);
    EXPECT_EQ(saved.size(), QSize(40, 30));
    // The pattern and the hidden filter also catch a working file named after the target, so
    // neither the failed nor the successful save may leave one behind.
    EXPECT_EQ(QDir(userFile("")).entryList({QStringLiteral("*keep*")}, QDir::Files | QDir::Hidden),
        QStringList{"keep.png"});
    // The chosen file's folder is remembered as the save path. absolutePath() drops the trailing
    // slash that userFile("") brings, so the two strings can be compared.
    EXPECT_EQ(
        pb_utilities::ConfigUi().get(configUi::savePath, true).toString(), QDir(userFile("")).absolutePath());
}

TEST_F(ScanOutputTest, SavingAsASuffixAlreadyProducedCopiesThatFile)
{
    // Comes first because accepting the scan settles the preview base path; the planted file must
    // carry that base plus the wanted suffix to be found.
    controller->editModeClosed(0);
    const QString produced = controller->previewBasePath() + QStringLiteral(".pdf");
    {
        QFile file(produced);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF produced");
    }
    // Accepting the scan has made calls of its own, so the list is emptied to count only those of
    // the save.
    calls.clear();
    controller->saveDocumentAs(userFile("out.pdf"));
    QFile copy(userFile("out.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("%PDF produced"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "output.saveAs"), 0);
}

// Save As of an output already made, onto a disk with no room left: the
// window says so, and nothing of the copy is left there.
TEST_F(ScanOutputTest, SavingAsOntoAFullDiskSaysTheDiskIsFull)
{
    // Filling a disk needs a private file system, which not every environment allows; there the
    // test is skipped and not failed.
    if (!testsupport::canMountPrivately())
        GTEST_SKIP() << "no right to mount a file system of the test's own here";
    controller->editModeClosed(0);
    {
        QFile file(controller->previewBasePath() + QStringLiteral(".pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 200 * 1024 is 204800 bytes, so the copy needs real room on the full disk.
        file.write(QByteArray(200 * 1024, 'x'));
    }
    const testsupport::TempDir full{"qp-full-disk"};
    const QString folder = QString::fromStdString(full.path().string());
    // The statement runs in a child process, so whatever filling the folder changes there ends
    // with it. Only the exit status comes back: 2 when the disk could not be filled, 1 for a wrong
    // message or a file left behind, 0 when both are right. std::_Exit leaves without running
    // static destructors or exit handlers in the child.
    EXPECT_EXIT(
        {
            if (!testsupport::fillUpFolder(full.path()))
                std::_Exit(2);
            controller->saveDocumentAs(folder + QStringLiteral("/out.pdf"));
            const bool told = messages->last()
                == QStringLiteral(
                    "Saving failed: the disk is full. Free some space or choose another folder.");
            std::_Exit(told && QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A saved page shows its own picture, kept beside it under its own name: it
// stays right when the program's cache is cleared and the next scan reuses
// the preview's names.
TEST_F(ScanOutputTest, ASavedHtmlPageKeepsShowingItsOwnPictureAfterTheCacheIsClearedAndTheNextScan)
{
    // Accepts a scan and plants a finished page with its picture at the new base path. An ASSERT
    // in here only leaves the lambda, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    const auto producePage = [&](Qt::GlobalColor colour) {
        controller->editModeClosed(0);
        const QString base = controller->previewBasePath();
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(colour);
        // QImage::save makes no folders, so this works only once the preview folder exists again,
        // also after the test has removed the whole temporary folder.
        ASSERT_TRUE(picture.save(base + QStringLiteral("_page.png")));
        // As the file controller leaves a processing run's page: its
        // picture referred to by an absolute file URL.
        const QString url
            = QUrl::fromLocalFile(base + QStringLiteral("_page.png")).toString(QUrl::FullyEncoded);
        QFile html(base + QStringLiteral(".html"));
        ASSERT_TRUE(html.open(QIODevice::WriteOnly));
        html.write(
            QStringLiteral("<html><body>\n  <p><img src=\"%1\" alt=\"\" /></p><p>words</p></body></html>")
                .arg(url)
                .toUtf8());
    };
    // Finds the picture as a browser would: it takes the first image's address and resolves it
    // against the page's folder. A relative "letter_page.png" leads to the file beside the page,
    // while an absolute file URL is used as it is. An unreadable page or a non-local address gives
    // a null image, whose pixel colour matches none of the expected ones.
    const auto shownPicture = [](const QString& page) {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        const QString html = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch src
            = QRegularExpression(QStringLiteral("<img src=\"([^\"]*)\"")).match(html);
        // The slash at the end marks the last part as a folder. Without it, resolving would
        // replace that part: "a.png" against "/x/user" gives "/x/a.png" and not "/x/user/a.png".
        const QUrl shown = QUrl::fromLocalFile(QFileInfo(page).absolutePath() + QLatin1Char('/'))
                               .resolved(QUrl(src.captured(1)));
        return shown.isLocalFile() ? QImage(shown.toLocalFile()) : QImage();
    };

    ASSERT_NO_FATAL_FAILURE(producePage(Qt::red));
    controller->saveDocumentAs(userFile("letter.html"));
    EXPECT_EQ(messages->last(), QStringLiteral("Saving successful"));
    ASSERT_EQ(shownPicture(userFile("letter.html")).pixelColor(2, 2), QColor(Qt::red));
    // The copy is named after the saved page, so "letter.html" gets "letter_page.png" and a second
    // page in the same folder does not overwrite it.
    EXPECT_TRUE(QFileInfo::exists(userFile("letter_page.png")));

    QDir(QString::fromStdString((dir / "temp").string())).removeRecursively();
    // Sets the count back so that the next scan is SCAN0001 again and its files land on the very
    // names the first page was made from.
    pb_utilities::ConfigUi().set(configUi::filenamePrefix, QStringLiteral("SCAN0000"));
    ASSERT_NO_FATAL_FAILURE(producePage(Qt::green));
    controller->saveDocumentAs(userFile("second.html"));
    EXPECT_EQ(shownPicture(userFile("second.html")).pixelColor(2, 2), QColor(Qt::green));
    // Red proves the first page has a picture of its own; had it still pointed into the preview
    // folder, it would now show green.
    EXPECT_EQ(shownPicture(userFile("letter.html")).pixelColor(2, 2), QColor(Qt::red));
}

// The images of a scan are made with the quality settings in force then; a
// save after the user changed them writes the image afresh with the new
// ones, and one with them unchanged copies what was made.
TEST_F(ScanOutputTest, SavingAsAnImageMadeBeforeTheQualityChangedWritesItWithTheNewQuality)
{
    // Set before the scan is accepted, so that 100 is the quality in force when its images are
    // made.
    pb_utilities::ConfigUi().set(configUi::jpegQuality, 100);
    controller->editModeClosed(0);
    const QString produced = controller->previewBasePath() + QStringLiteral(".jpg");
    ASSERT_TRUE(store().getImageSelection().save(produced, "JPG", 100));
    // Asks ImageMagick's identify for the JPEG quality of a file. It gives -1 when the program
    // cannot start or does not finish within a minute, which equals none of the expected values.
    const auto quality = [](const QString& path) {
        QProcess identify;
        identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q"), path});
        return identify.waitForFinished(60000) ? QString::fromLatin1(identify.readAllStandardOutput()).toInt()
                                               : -1;
    };

    calls.clear();
    controller->saveDocumentAs(userFile("kept.jpg"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "output.saveAs"), 0) << "copied";
    EXPECT_EQ(quality(userFile("kept.jpg")), 100);

    pb_utilities::ConfigUi().set(configUi::jpegQuality, 50); // Settings: JPEG quality Low
    controller->saveDocumentAs(userFile("low.jpg"));
    // The list was not cleared after the first save, which added nothing, so this one call comes
    // from the second save alone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "output.saveAs"), 1) << "written afresh";
    EXPECT_EQ(quality(userFile("low.jpg")), 50);
    EXPECT_EQ(messages->last(), QStringLiteral("Saving successful"));
    // The fixture resets other settings but not this one, so without this line the low quality
    // would reach later tests.
    pb_utilities::ConfigUi().resetProperty(configUi::jpegQuality);
}

// Saving while recognition still runs holds nothing up: the save waits for
// the output to come, and copies it then; when recognition ends without it,
// or a new scan's recognition replaces it, the file is saved anew.
TEST_F(ScanOutputTest, SavingWhileRecognitionRunsWaitsForTheOutputWithoutHoldingTheWindow)
{
    controller->editModeClosed(0);
    const QString produced = controller->previewBasePath() + QStringLiteral(".pdf");
    // From here the output counts as still recognising, so a missing file means "not yet" and the
    // save has to wait.
    output->recognising = true;
    calls.clear();
    messages->clear();
    controller->saveDocumentAs(userFile("later.pdf"));
    // The whole list is compared: the call has returned with only the waiting notice, and neither
    // success nor failure has been told.
    EXPECT_EQ(*messages, QStringList{"Saving..."});
    EXPECT_FALSE(QFileInfo::exists(userFile("later.pdf")));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "output.saveAs"), 0) << "no second recognition";

    // Another output of the run comes first: still waiting.
    controller->onProcessingDone(controller->previewBasePath() + QStringLiteral(".txt"), 4);
    // The text output has another suffix than the awaited file, so its arrival must not set off
    // the copy.
    EXPECT_FALSE(QFileInfo::exists(userFile("later.pdf")));
    {
        // The file has to be complete on disk before it is reported below, because the report is
        // what starts the copy.
        QFile file(produced);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF searchable");
    }
    output->recognising = false;
    controller->onProcessingDone(produced, 3);
    QFile copy(userFile("later.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("%PDF searchable"));
    EXPECT_EQ(messages->last(), QStringLiteral("Saving successful"));

    // Two ways a run can end without the awaited file: it fails, or accepting a new scan starts
    // another run in its place.
    const struct {
        const char* name;
        std::function<void()> end;
    } endings[] = {
        {"failed.png", [&] { controller->onProcessingFailed(QString(), 7); }},
        {"replaced.png", [&] { controller->editModeClosed(0); }},
    };
    // Each round waits for a .png that is never made, so the save must fall back to writing the
    // image itself.
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        output->recognising = true;
        calls.clear();
        controller->saveDocumentAs(userFile(ending.name));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "output.saveAs"), 0);
        // A new scan's recognition is running when it replaces the old.
        output->recognising = ending.name == std::string("replaced.png");
        ending.end();
        // Exactly one call: the waiting save is neither lost nor carried out twice.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "output.saveAs"), 1);
        EXPECT_EQ(QImage(userFile(ending.name)).size(), QSize(40, 30));
    }
}

TEST_F(ScanOutputTest, APlainTextResultBecomesTheRecognisedText)
{
    const QString text = userFile("scan.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The last line has no newline here but gets one in the recognised text.
        file.write("Hello, world!\nsecond line");
    }
    auto formats = std::make_shared<QStringList>();
    QObject::connect(controller.get(), &shell::ControlWindow::newFormatAvailable,
        [formats](const QString& path, int) { formats->append(path); });
    controller->onProcessingDone(text, 4);
    EXPECT_EQ(controller->ocrText(), QStringLiteral("Hello, world!\nsecond line\n"));
    // A missing file keeps the text of the one before, though its path is still announced as a new
    // format.
    controller->onProcessingDone(userFile("missing.txt"), 4);
    EXPECT_EQ(controller->ocrText(), QStringLiteral("Hello, world!\nsecond line\n"));
    EXPECT_EQ(*formats, (QStringList{text, userFile("missing.txt")}));
}

} // namespace

namespace {

TEST_F(ScanOutputTest, OpenedFilesGoToPackagesOrStraightToOutput)
{
    const QString image = userFile("photo.png");
    // 20 by 10 differs from the fixture's 40 by 30, so the sizes below show which image went to
    // output.
    QImage(20, 10, QImage::Format_RGB32).save(image);
    const QString package = userFile("extension.b.xpak");
    const QString capitals = userFile("EXT.XPAK");
    // Both files hold the same plain text, so only the name can decide which way they go.
    for (const QString& path : {package, capitals}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image");
    }
    auto packages = std::make_shared<QStringList>();
    QObject::connect(controller.get(), &shell::ControlWindow::installXpak,
        [packages](const QString& path) { packages->append(path); });

    controller->openFile(package);
    EXPECT_EQ(*packages, QStringList{package});
    EXPECT_TRUE(output->processedBasePaths.empty());

    controller->openFile(image);
    EXPECT_EQ(output->processedSizes,
        std::vector<QSize>{QSize(20, 10)}); // the opened image, not the last selection
    // Opening a file must not leave the controller busy, or no scan could follow.
    EXPECT_TRUE(controller->isReadyToScan());

    // Capitals are not the package suffix: an image that cannot be read is
    // refused with a message, and nothing is written.
    controller->openFile(capitals);
    EXPECT_EQ(*packages, QStringList{package});
    EXPECT_EQ(output->processedBasePaths.size(), 1U);
    ASSERT_FALSE(messages->isEmpty());
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("EXT.XPAK cannot be opened: ")))
        << messages->last().toStdString();
    // An empty image in the store would count as out of memory, so the refused file must not have
    // been stored.
    EXPECT_TRUE(store().isMemoryOk());
    EXPECT_EQ(store().getImageOriginal().size(), QSize(20, 10)) << "the opened image before it stays";
    EXPECT_TRUE(controller->isReadyToScan());
}

// A damaged image (cut off, or text under an image's name) decodes to
// nothing: refused with the reason and what to do, the scan before it kept.
TEST_F(ScanOutputTest, ADamagedImageIsRefusedWithAMessageAndTheScanBeforeItKept)
{
    // Encoded in memory first, so that the damaged file is the front half of a real PNG and starts
    // like a proper one.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage page(64, 64, QImage::Format_RGB32);
        page.fill(Qt::darkCyan);
        ASSERT_TRUE(page.save(&buffer, "PNG"));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {{"cut.png", png.left(png.size() / 2)}, {"letter.png", QByteArray("Dear Anna,\n")}};
    for (const auto& file : damaged) {
        SCOPED_TRACE(file.name);
        const QString path = userFile(file.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        // Closed by hand because the file object is still in scope when the controller reads the
        // path; unwritten bytes would otherwise be missing.
        out.close();
        messages->clear();
        controller->openFile(path);
        EXPECT_TRUE(output->processedBasePaths.empty());
        // One message for each refusal, checked before front() is used.
        ASSERT_EQ(messages->size(), 1);
        EXPECT_TRUE(messages->front().startsWith(
            QString::fromLatin1(file.name) + QStringLiteral(" cannot be opened")))
            << messages->front().toStdString();
        EXPECT_TRUE(
            messages->front().endsWith(QStringLiteral("The file may be damaged: open another image.")));
        EXPECT_EQ(store().getImageOriginal().size(), QSize(40, 30));
        EXPECT_TRUE(store().isMemoryOk());
        EXPECT_TRUE(controller->isReadyToScan());
    }
}

// A small file that decodes into more pixels than any scan: refused with a
// message, and the scan before it stays the one that goes to output.
TEST_F(ScanOutputTest, AnOpenedImageLargerThanAnyScanIsRefusedWithAMessage)
{
    const QString huge = userFile("huge.png");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 30000 by 30000 is 900 million pixels, about 3.6 GB at four bytes each.
        file.write(testsupport::blankPng(30000, 30000));
    }
    // Makes sure the file itself is small, so that the refusal must come from the picture's
    // dimensions and not from the file's length.
    ASSERT_LT(QFileInfo(huge).size(), 200 * 1024);
    controller->openFile(huge);
    EXPECT_TRUE(output->processedBasePaths.empty());
    ASSERT_EQ(messages->size(), 1);
    EXPECT_TRUE(
        messages->front().contains(QStringLiteral("huge.png is too large to open: 30000 × 30000 pixels")))
        << messages->front().toStdString();
    EXPECT_EQ(store().getImageOriginal().size(), QSize(40, 30));
    EXPECT_TRUE(store().isMemoryOk());
    EXPECT_TRUE(controller->isReadyToScan());
}

TEST_F(ScanOutputTest, CtrlCAcceptsTheEditAndCopiesTheSelectionShortlyAfter)
{
    // An image left from elsewhere would end the wait below too early.
    QGuiApplication::clipboard()->clear();
    // Closing with 2 accepts the edit as 0 does, and asks for a copy of the selection as well.
    controller->editModeClosed(2);
    EXPECT_EQ(output->processedBasePaths.size(), 1U);
    // The hand-off has already happened, but the copy comes later through the event loop, so
    // events must be run while waiting.
    ASSERT_TRUE(testsupport::eventually([] {
        QCoreApplication::processEvents();
        return !QGuiApplication::clipboard()->image().isNull();
    }));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 30));
}

TEST_F(ScanOutputTest, AnUpdaterWaitingForTheScanHasItsResultAcceptedAtOnce)
{
    auto inScan = std::make_shared<std::vector<bool>>();
    QObject::connect(controller.get(), &shell::ControlWindow::inScanMode,
        [inScan](bool value) { inScan->push_back(value); });
    // The viewer has to be showing its scan mode before the edit view is closed; that is the state
    // of waiting for a scan.
    viewer->visible = true;
    viewer->current = shell::ViewerMode::Scan;
    controller->closeEditMode();
    // Four bytes a pixel: 16 * 8 * 4 = 512. The image is built on this buffer's address, so the
    // buffer stays alive until the wait is over.
    std::vector<std::uint8_t> pixels(16 * 8 * 4, 0x80);
    controller->scanReady(velmor::Image(pixels.data(), 16, 8, 300, velmor::Rect{0, 0, 16, 8}, 0.0F));
    ASSERT_TRUE(testsupport::eventually([&] {
        QCoreApplication::processEvents();
        return inScan->size() == 2;
    }));
    // Scan mode is entered and then left without a further step from the user, and the viewer's
    // window is not brought up.
    EXPECT_EQ(*inScan, (std::vector<bool>{true, false}));
    EXPECT_EQ(output->processedBasePaths.size(), 1U);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "viewer.showWindow"), 0);
}

} // namespace
