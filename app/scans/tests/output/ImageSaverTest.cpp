#include "scans/output/ImageSaver.h"
#include "scans/output/SaveThreadManager.h"

#include "FileControllerFixture.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

// The first page of a PDF as pdftoppm draws it at `dpi`.
QImage renderedPage(const QString& pdf, int dpi)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            pdf});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QImage();
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

TEST(ImageOnlyPdf, PutsTheScanAtTheTopLeftOfOneA4Page)
{
    testsupport::TempDir temp;
    struct Case {
        QSize scan;
        bool landscape;
        QSizeF drawn; // expected size of the picture on the page, in inches
    };
    const Case cases[] = {
        // Reduced to the page width of a landscape page.
        {QSize(3000, 2000), true, QSizeF(11.69, 11.69 * 2 / 3)},
        // Kept at its size (screen resolution units) on a portrait page.
        {QSize(100, 100), false, QSizeF(100.0 / 96, 100.0 / 96)},
        {QSize(1000, 4000), false, QSizeF(11.69 / 4, 11.69)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scan.width());
        const QString pdf = QString::fromStdString((temp / "page.pdf").string());
        QImage scan(c.scan, QImage::Format_RGB32);
        scan.fill(Qt::black);
        QString error;
        ASSERT_TRUE(ImageSaver::writePdf(pdf, scan, -1, &error)) << error.toStdString();

        const QString info = pdfInfo(pdf);
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)));
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)"))
                  .match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), c.landscape);

        // The black area of the page drawn at 50 dpi starts at the top-left
        // corner and has the expected size.
        const int dpi = 50;
        const QImage page = renderedPage(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        int right = 0;
        int bottom = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        EXPECT_LT(qGray(page.pixel(0, 0)), 128);
        EXPECT_NEAR(right, c.drawn.width() * dpi, 2);
        EXPECT_NEAR(bottom, c.drawn.height() * dpi, 2);
    }
}

TEST(SaveThreadManager, WaitingWithoutSaversReturnsAndFinishedSaversAreGone)
{
    testsupport::TempDir temp;
    SaveThreadManager manager;
    manager.waitForAllRunningTasks();
    EXPECT_FALSE(manager.hasRunningThreads());

    QStringList done;
    QObject::connect(&manager, &SaveThreadManager::done, [&](const QString& path, int) { done << path; });
    QImage scan(64, 48, QImage::Format_RGB32);
    scan.fill(Qt::red);
    const QString png = QString::fromStdString((temp / "a.png").string());
    const QString pdf = QString::fromStdString((temp / "b.PDF").string());
    manager.saveImage(png, scan, 7, -1);
    manager.saveImage(pdf, scan, 3, -1);
    manager.waitForAllRunningTasks();
    EXPECT_FALSE(manager.hasRunningThreads());
    EXPECT_TRUE(manager.findChildren<ImageSaver*>().isEmpty());
    EXPECT_EQ(done.size(), 2);
    EXPECT_EQ(QImage(png).pixel(3, 3), QColor(Qt::red).rgb());
    // An upper-case ".PDF" is a PDF, not an image encoder's file.
    EXPECT_FALSE(pdfInfo(pdf).isEmpty());
}

} // namespace

namespace {

// Runs `write` in a child process on a 32 KiB file system of its own (a
// private mount namespace); the child exits 77 where mounting is not allowed.
constexpr int kCannotMount = 77;

template <typename Write> void onAFullFileSystem(Write write)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testsupport::TempDir folder;
            if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=32k") != 0)
                std::_Exit(kCannotMount);
            write(QString::fromStdString(folder.path().string()));
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        [](int status) {
            return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kCannotMount);
        },
        "");
}

} // namespace

// The file system fills up while the scan is written: the reason given is
// the file's ("No space left on device"), and nothing is left behind.
TEST(ImageSaver, AFullFileSystemIsReportedWithTheFilesReason)
{
    onAFullFileSystem([](const QString& folder) {
        QImage noise(300, 300, QImage::Format_ARGB32);
        quint32 state = 7;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, (state = state * 1664525u + 1013904223u));
        for (const char* name : {"/page.png", "/page.jpg", "/page.pdf"}) {
            SCOPED_TRACE(name);
            const QString path = folder + QLatin1String(name);
            QString error;
            const bool written = path.endsWith(QLatin1String(".pdf"))
                ? ImageSaver::writePdf(path, noise, 100, &error)
                : ImageSaver::writeImage(path, noise, 100, &error);
            EXPECT_FALSE(written);
            EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    });
}
