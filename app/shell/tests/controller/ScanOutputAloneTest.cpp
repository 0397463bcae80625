/*
 * Drives shell::ScanOutput on its own, with a fake file output that records what it is given and
 * lets a test send reports back. The fixture gives each test a fresh temporary folder, but the
 * ScanManager and the settings are shared by the whole process, so its destructor puts both back.
 * Tests of the preview path call prepare() first, then feed results in through processingDone or
 * push an image out with handOff. The outcome is read from signals, from the fake's records and
 * from the disk.
 */
#include "controller/FakeViewer.h"
#include "controller/ScanOutput.h"

#include "scans/store/ScanManager.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using controllertest::Calls;
using controllertest::FakeFileOutput;

// The singleton outlives each test, so a scan added here stays for the next one unless it is
// cleared.
ScanManager& store()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

class ScanOutputAloneTest : public ::testing::Test {
protected:
    ScanOutputAloneTest()
    {
        auto made = std::make_unique<FakeFileOutput>(calls);
        // Taken before the move: ScanOutput owns the fake from the next line on, and this pointer
        // is good only as long as output lives.
        fake = made.get();
        output = std::make_unique<shell::ScanOutput>(std::move(made), store(), temp());
    }
    ~ScanOutputAloneTest() override
    {
        pb_utilities::ConfigUi config;
        config.resetProperty(configUi::filenamePrefix);
        config.resetProperty(configUi::scansDirectory);
        store().clear();
    }
    QString temp() const { return QString::fromStdString((dir / "temp").string()); }

    // Members go in reverse order, so output is destroyed first, while the call list and the
    // folder it was given still exist.
    testsupport::TempDir dir{"qp-scanoutput"};
    Calls calls;
    FakeFileOutput* fake = nullptr;
    std::unique_ptr<shell::ScanOutput> output;
};

// Whatever an imported settings file names, the preview stays one folder
// and one name inside the temporary folder's preview folder; what a save
// cut short left in the work folder goes, and file output reports here.
TEST_F(ScanOutputAloneTest, ThePreviewsPlaceStaysInsideTheTemporaryFolder)
{
    pb_utilities::ConfigUi config;
    // One value climbs out with "..", the other is an absolute path. Joined plainly they would add
    // five slashes below the root instead of one.
    config.set(configUi::scansDirectory, QStringLiteral("../../outside"));
    config.set(configUi::filenamePrefix, QStringLiteral("/etc/SCAN0004"));
    fs::create_directories(dir / "temp" / "Saving");
    std::ofstream(dir / "temp" / "Saving" / "save-1234.png") << "half";
    output->prepare();
    const QString root = QDir(temp()).absoluteFilePath(QStringLiteral("FilePreview_")) + QLatin1Char('/');
    ASSERT_TRUE(output->basePath().startsWith(root)) << output->basePath().toStdString();
    EXPECT_EQ(output->basePath().mid(root.size()).count(QLatin1Char('/')), 1)
        << output->basePath().toStdString();
    EXPECT_FALSE(fs::exists(dir / "temp" / "Saving" / "save-1234.png"));
    // Stops the test here if a callback is unset, since the second one is called below.
    ASSERT_TRUE(fake->reports.processingDone && fake->reports.startFileProgress);

    std::vector<int> started;
    QObject::connect(
        output.get(), &shell::ScanOutput::startFileProgress, [&](int type) { started.push_back(type); });
    fake->reports.startFileProgress(3);
    EXPECT_EQ(started, std::vector<int>{3});
}

TEST_F(ScanOutputAloneTest, ThePlainTextResultIsTheTextUntilTheNextHandOff)
{
    output->prepare();
    const QString text = QString::fromStdString((dir / "scan.txt").string());
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // There is no newline after the last line; the text read back has one, so each line ends
        // in a newline.
        file.write("Hello,\nworld!");
    }
    std::vector<int> formats;
    QObject::connect(output.get(), &shell::ScanOutput::newFormatAvailable,
        [&](const QString&, int type) { formats.push_back(type); });
    output->processingDone(text, 4);
    // A file that cannot be read leaves the earlier text alone, yet its format is still announced,
    // which is why 4 arrives twice.
    output->processingDone(QStringLiteral("/no/such/file.txt"), 4); // kept as it was
    EXPECT_EQ(output->ocrText(), QStringLiteral("Hello,\nworld!\n"));
    EXPECT_EQ(formats, (std::vector<int>{4, 4}));

    QImage page(4, 4, QImage::Format_ARGB32);
    page.fill(Qt::white);
    // The old text belongs to the scan before, so handing off a new page has to empty it.
    output->handOff(page);
    EXPECT_TRUE(output->ocrText().isEmpty());
    EXPECT_EQ(fake->processedBasePaths.back(), output->basePath().toStdString());
}

TEST_F(ScanOutputAloneTest, OutOfMemoryCopiesNothingToTheClipboard)
{
    store().addScan(QImage()); // counts as out of memory
    int outOfMemory = 0;
    QObject::connect(output.get(), &shell::ScanOutput::outOfMemory, [&] { ++outOfMemory; });
    output->copySelectionToClipboard();
    EXPECT_EQ(outOfMemory, 1);
}

// At the end the closing notice shows only while images are still being
// saved; file output reports nothing more and goes.
TEST_F(ScanOutputAloneTest, FinishingWaitsForRunningSavesWithANotice)
{
    for (const bool saving : {false, true}) {
        auto made = std::make_unique<FakeFileOutput>(calls);
        made->saving = saving;
        // Each round needs its own ScanOutput, because finish() gives up the file output and
        // fileOutput() is null afterwards.
        shell::ScanOutput finishing(std::move(made), store(), temp());
        finishing.prepare();
        QStringList notices;
        finishing.finish([&](const QString& notice) { notices.append(notice); });
        EXPECT_EQ(finishing.fileOutput(), nullptr);
        EXPECT_EQ(notices,
            saving ? QStringList{QStringLiteral("Application will be closed in a few seconds")}
                   : QStringList{});
    }
}

TEST_F(ScanOutputAloneTest, TheTemporaryFolderLosesItsFilesOnly)
{
    // One file lies directly in the temporary folder and one in a subfolder; only the first may
    // go.
    fs::create_directories(dir / "temp" / "FilePreview_");
    std::ofstream(dir / "temp" / "swap.bin") << "swap";
    std::ofstream(dir / "temp" / "FilePreview_" / "SCAN0001.png") << "kept";
    output->removeTempFiles();
    EXPECT_FALSE(fs::exists(dir / "temp" / "swap.bin"));
    EXPECT_TRUE(fs::exists(dir / "temp" / "FilePreview_" / "SCAN0001.png"));
}

} // namespace
