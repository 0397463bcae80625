/*
 * Drives the controller through saving a scan and through making the preview files, then checks
 * the messages it showed and the files on disk. The fixture installs a scripted OCR dispatcher and
 * resets the settings before it builds the controller, then puts one 60x40 page into the scan
 * store, both as a scan and as the current selection. The tests compare the collected message
 * texts with exact lists, so an extra or missing report fails too. The store and the dispatcher
 * are shared by the whole process, which is why the destructor clears both.
 */
#include "controller/ControllerFixture.h"

#include "ocrgate/ScriptedOcrDispatcher.h"
#include "scans/store/ScanManager.h"
#include "shell/controller/FileControllerOutput.h"
#include "testsupport/Eventually.h"

#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <map>

// The controller saving and producing its output files through the real
// file controller (the OCR library scripted to offer no formats).
namespace {

using controllertest::ControllerFixture;

class FileControllerOutputTest : public ControllerFixture {
protected:
    FileControllerOutputTest()
    {
        auto scripted = std::make_unique<ScriptedOcrDispatcher>();
        // The raw pointer is taken before install receives the ownership; tests script the
        // dispatcher through it until the destructor calls destroy.
        ocr = scripted.get();
        ocr->setSupportedFormats(0);
        OcrDispatcher::install(std::move(scripted));
        pb_utilities::ConfigUi config;
        config.resetProperty(configUi::filenamePrefix);
        config.resetProperty(configUi::scansDirectory);
        config.resetProperty(configUi::enableScanHistory);
        // Set before makeController so that the real file output is in place when the controller
        // is built. The base fixture's output pointer is cleared because no fake stands behind it
        // any more.
        adjustParts = [this](shell::ControllerParts& parts) {
            parts.fileOutput = std::make_unique<shell::FileControllerOutput>();
            output = nullptr;
        };
        makeController();
        controller->init();
        // Without this callback the fake edit view reports no close by itself; the preview test
        // calls editModeClosed directly.
        viewer->edit.onClose = nullptr;
        page = QImage(60, 40, QImage::Format_ARGB32);
        page.fill(QColor(200, 40, 40));
        store().addScan(page, QRect(0, 0, 60, 40), 0.0F);
        store().setImageSelectionScan(Scan::Pointer(new Scan(page)));
        // The lambda has no receiver object that would end the connection. The destructor
        // therefore resets the controller explicitly, while messages still exists; left to the
        // base class, the controller would outlive it.
        QObject::connect(controller.get(), &shell::ControlWindow::showIntegratedMessage,
            [this](const QString& message, bool, bool) { messages << message; });
    }
    ~FileControllerOutputTest() override
    {
        controller.reset(); // ends the dispatcher with the file controller
        OcrDispatcher::destroy();
        store().clear();
    }

    static ScanManager& store() { return *pb_utilities::GenericLazySingleton<ScanManager>::instance(); }
    QString userFile(const char* name) const { return QString::fromStdString((dir / name).string()); }
    // Reopens the file from disk and compares only the dimensions, since JPEG does not keep exact
    // pixels. A missing or undecodable file gives a null image and so false.
    static bool sameSize(const QString& path, const QImage& expected)
    {
        const QImage reopened(path);
        return !reopened.isNull() && reopened.size() == expected.size();
    }

    ScriptedOcrDispatcher* ocr = nullptr;
    QImage page;
    QStringList messages;
};

TEST_F(FileControllerOutputTest, SavingAsWritesTheFileBeforeItIsReportedOnce)
{
    for (const char* name : {"page.png", "page.jpg"}) {
        SCOPED_TRACE(name);
        messages.clear();
        controller->saveDocumentAs(userFile(name));
        EXPECT_EQ(messages, (QStringList{"Saving...", "Saving successful"}));
        EXPECT_TRUE(sameSize(userFile(name), page));
    }
    // No file of the writers is left beside the saved ones.
    EXPECT_EQ(QDir(userFile("")).entryList({"*page*"}, QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(FileControllerOutputTest, AFailedSaveIsReportedAsAFailureAndKeepsTheEarlierFile)
{
    {
        // A regular file named "blocker" makes "blocker/page.png" impossible to create, as its
        // parent is not a folder. The inner scope closes both files, so their contents are on disk
        // before the saves.
        QFile blocker(userFile("blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("a regular file");
        QFile earlier(userFile("earlier.nosuchformat"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier contents");
    }
    for (const char* name : {"blocker/page.png", "earlier.nosuchformat"}) {
        SCOPED_TRACE(name);
        messages.clear();
        controller->saveDocumentAs(userFile(name));
        EXPECT_EQ(messages, (QStringList{"Saving...", "Saving failed"}));
    }
    QFile earlier(userFile("earlier.nosuchformat"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier contents"));
}

TEST_F(FileControllerOutputTest, SavingAsARecognisedFormatWaitsForTheOcrLibrary)
{
    ocr->setSupportedFormats(Ocr::Format_Text);
    ocr->setOutput(Ocr::Format_Text, "recognised text\n");
    controller->saveDocumentAs(userFile("page.txt"));
    EXPECT_EQ(messages, (QStringList{"Saving...", "Saving successful"}));
    QFile text(userFile("page.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("recognised text\n"));

    // The library writes nothing, or refuses the task.
    ocr->setFailing(Ocr::Format_Text);
    // Cleared once for two saves, so the list below must hold both pairs in order: first the
    // accepted task without output, then the refused one.
    messages.clear();
    controller->saveDocumentAs(userFile("nothing.txt"));
    ocr->setAcceptTasks(false);
    controller->saveDocumentAs(userFile("refused.txt"));
    EXPECT_EQ(messages, (QStringList{"Saving...", "Saving failed", "Saving...", "Saving failed"}));
    EXPECT_FALSE(QFileInfo::exists(userFile("nothing.txt")));
    EXPECT_FALSE(QFileInfo::exists(userFile("refused.txt")));
}

TEST_F(FileControllerOutputTest, AnAcceptedScanProducesItsImagesAndPdfForThePreview)
{
    // Keyed by kind, so a repeated signal for one kind overwrites its entry and a size of 3 means
    // three different kinds.
    std::map<int, QString> produced;
    QObject::connect(controller.get(), &shell::ControlWindow::newFormatAvailable,
        [&](const QString& path, int kind) { produced[kind] = path; });
    controller->editModeClosed(0);
    // Events are processed on each poll so that queued signals can reach the lambda above.
    ASSERT_TRUE(testsupport::eventually([&] {
        QCoreApplication::processEvents();
        return produced.size() == 3;
    }));
    const QString base = controller->previewBasePath();
    EXPECT_EQ(produced[1], base + ".jpg");
    EXPECT_EQ(produced[7], base + ".png");
    EXPECT_EQ(produced[3], base + ".pdf");
    EXPECT_TRUE(sameSize(produced[1], page));
    EXPECT_TRUE(sameSize(produced[7], page));
    EXPECT_GT(QFileInfo(produced[3]).size(), 0);

    // Saving as a kind the preview has already made copies that file.
    messages.clear();
    controller->saveDocumentAs(userFile("copy.png"));
    EXPECT_EQ(messages, (QStringList{"Saving...", "Saving successful"}));
    QFile made(produced[7]);
    QFile copy(userFile("copy.png"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), copy.readAll());
}

} // namespace
