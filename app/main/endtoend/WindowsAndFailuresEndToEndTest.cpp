// Where the program's windows open and what it tells the user when
// something fails, as a user meets them: a damaged image opened with
// Ctrl+O, and a share window opened beside an always-on-top main window at
// either edge of the screen.

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "ShareWindows.h"
#include "TwitterService.h"

#include "shell/mainwindow/MainWindow.h"

#include "logbook/GenericLazySingleton.h"
#include "scans/store/ScanManager.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

// The whole screen, as the user sees the windows on it.
void screenPicture(const std::string& name)
{
    const auto path = testsupport::testOutputFolder("WindowsAndFailuresEndToEnd") / name;
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path.string()));
}

// The mean grey-level difference of two pictures of a page laid over each
// other (at a quarter of their size) at the shift, up to a tenth of their
// size, that fits them best.
double bestOverlayDifference(const QImage& first, const QImage& second)
{
    const QImage a = first.convertToFormat(QImage::Format_Grayscale8)
                         .scaled(first.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = second.convertToFormat(QImage::Format_Grayscale8)
                         .scaled(second.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double best = 255;
    const int reachX = a.width() / 10, reachY = a.height() / 10;
    for (int dy = -reachY; dy <= reachY; ++dy)
        for (int dx = -reachX; dx <= reachX; ++dx) {
            double sum = 0;
            long count = 0;
            for (int y = std::max(0, -dy); y < a.height() && y + dy < b.height(); ++y)
                for (int x = std::max(0, -dx); x < a.width() && x + dx < b.width(); ++x) {
                    sum += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y + dy)[x + dx]));
                    ++count;
                }
            if (count > a.width() * a.height() / 2)
                best = std::min(best, sum / double(count));
        }
    return best;
}

class WindowsAndFailuresEndToEnd : public ProgramTest {
protected:
    // Opens a file as a user does: the key sequence that allows opening
    // files, then Ctrl+O and the path typed into the dialog.
    void openThroughTheProgram(const QString& path)
    {
        QTest::keyClicks(m_window, QStringLiteral("openf"));
        dialogdriver::whenShown([] { return static_cast<QWidget*>(shownTopLevel<QFileDialog>()); },
            [path](QWidget* dialog) { dialogdriver::saveAs(static_cast<QFileDialog*>(dialog), path); });
        QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
    }
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        const QString path = QString::fromStdString((m_files.path() / name).string());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    static QByteArray png(const QSize& size)
    {
        QImage page(size, QImage::Format_RGB32);
        page.fill(QColor(250, 248, 240));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "PNG");
        return bytes;
    }

    testsupport::TempDir m_files{"qp-windows-failures"};
};

} // namespace

TEST_F(WindowsAndFailuresEndToEnd, ADamagedImageOpenedWithCtrlOIsRefusedWithItsReasonInTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QByteArray whole = png(QSize(300, 400));
    const QString cut = writeFile("cut-off.png", whole.left(whole.size() / 3));
    ASSERT_FALSE(cut.isEmpty());
    openThroughTheProgram(cut);
    ASSERT_TRUE(pump([this] {
        return m_run->stripText().startsWith(QStringLiteral("cut-off.png cannot be opened"));
    })) << "strip: "
        << m_run->stripText().toStdString();
    EXPECT_TRUE(m_run->stripText().endsWith(QStringLiteral("The file may be damaged: open another image.")));
    dialogdriver::savePicture(m_window, "WindowsAndFailuresEndToEnd", "damaged-image.png");
    EXPECT_TRUE(pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageOriginal().isNull())
        << "nothing of the damaged file became a scan";
    ASSERT_EQ(m_run->quit(), 0);
}

TEST_F(WindowsAndFailuresEndToEnd, AShareWindowOpensOnTheScreenAboveTheMainWindowAtEitherEdge)
{
    const QString module
        = installBuiltModule(QStringLiteral("ShareTwitter"), pb_utilities::Paths::EScope_User);
    ASSERT_FALSE(module.isEmpty()) << "the module was not copied";
    ASSERT_TRUE(TwitterService::writeCredentials(module));
    ASSERT_NO_FATAL_FAILURE(start());
    TwitterService service;
    ASSERT_TRUE(service.start());
    QAction* entry = nullptr;
    ASSERT_TRUE(pump([&] {
        return (entry = shareMenuEntry(*m_window, QStringLiteral("Twitter"))) != nullptr;
    })) << "the share menu lists no Twitter";
    const QString page = writeFile("page.png", png(QSize(600, 800)));
    ASSERT_FALSE(page.isEmpty());
    openThroughTheProgram(page);
    ASSERT_TRUE(pump([&] { return entry->isEnabled(); })) << "the Twitter entry stays disabled";

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The program's default: the main window on the right, always on top.
    ASSERT_TRUE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const char* edge : {"right", "left"}) {
        SCOPED_TRACE(edge);
        if (std::string(edge) == "left")
            m_window->move(area.left(), m_window->y());
        ASSERT_TRUE(pump([&] { return !m_window->isHidden(); }));
        entry->trigger();
        QPointer<QMainWindow> share;
        ASSERT_TRUE(pump([&] { return (share = shownShareWindow("ShareTwitter")) != nullptr; }, 30s));
        ASSERT_TRUE(pump([&] { return share->windowHandle() && share->windowHandle()->isExposed(); }));
        const QRect frame = share->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height() << " main at " << m_window->x();
        EXPECT_TRUE(share->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "above the main window";
        // The picture once the window has drawn its first step.
        pump([&] { return false; }, 500ms);
        screenPicture(std::string("share-window-main-") + edge + ".png");
        share->close();
        ASSERT_TRUE(pump([&] { return share.isNull() || !share->isVisible(); }));
    }
    EXPECT_TRUE(m_window->isVisible());
    ASSERT_EQ(m_run->quit(), 0);
}

// With recording on, Save Record As (Ctrl+Shift+S) saves the engine's
// recording of the scan just made; the scan-page tool replays that folder
// to the page the program made.
TEST_F(WindowsAndFailuresEndToEnd, SaveRecordAsSavesARecordingThatReplaysToTheSamePage)
{
    pb_utilities::ConfigUi().set(configUi::recordingEnabled, true);
    ASSERT_NO_FATAL_FAILURE(startReady());
    ASSERT_EQ(m_run->scanOnePage(), std::string());
    const QImage page = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageOriginal();
    ASSERT_FALSE(page.isNull());

    const QString folder = QString::fromStdString((m_files.path() / "recording").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    m_window->activateWindow();
    ASSERT_TRUE(testsupport::windowActive(m_window));
    dialogdriver::whenShown([] { return static_cast<QWidget*>(shownTopLevel<QFileDialog>()); },
        [folder](QWidget* dialog) { dialogdriver::saveAs(static_cast<QFileDialog*>(dialog), folder); });
    QTest::keyClick(m_window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(pump([this] { return m_run->stripText().startsWith(QStringLiteral("Saving")); }))
        << "strip: " << m_run->stripText().toStdString();
    EXPECT_EQ(m_run->stripText(), QStringLiteral("Saving successful"));
    dialogdriver::savePicture(m_window, "WindowsAndFailuresEndToEnd", "record-saved.png");
    ASSERT_EQ(m_run->quit(), 0);

    // The page's resolution gives the replay's: 400, 300, 200 or 100 dpi.
    const int dpi = qRound(page.dotsPerMeterX() / 39.3701);
    const int level = dpi >= 350 ? 1 : dpi >= 250 ? 2 : dpi >= 150 ? 3 : 4;
    const QString replayed = QString::fromStdString((m_files.path() / "replayed.png").string());
    int exitCode = -1;
    runTool(QStringLiteral(QP_SCAN_PAGE_PROGRAM),
        {QStringLiteral("--replay"), folder, QStringLiteral("--resolution"), QString::number(level),
            QStringLiteral("--engine-folder"),
            QString::fromStdString((m_files.path() / "replay-engine").string()), QStringLiteral("--out"),
            replayed},
        &exitCode);
    ASSERT_EQ(exitCode, 0);
    const QImage again(replayed);
    ASSERT_FALSE(again.isNull());
    page.save(QString::fromStdString(
        (testsupport::testOutputFolder("WindowsAndFailuresEndToEnd") / "recorded-page.png").string()));
    again.save(QString::fromStdString(
        (testsupport::testOutputFolder("WindowsAndFailuresEndToEnd") / "replayed-page.png").string()));
    std::cerr << "page " << page.width() << "x" << page.height() << " replayed " << again.width() << "x"
              << again.height() << "\n";
    EXPECT_NEAR(again.width(), page.width(), page.width() / 20);
    EXPECT_NEAR(again.height(), page.height(), page.height() / 20);
    // The same page: a live scan and its replay may start a frame apart, so
    // the pages are laid over each other at the shift that fits best.
    // The measure of "another page with the same ink": the page mirrored.
    const double difference = bestOverlayDifference(page, again);
    const double otherPage = bestOverlayDifference(page, again.mirrored(true, false));
    std::cerr << "mean difference at the best shift " << difference << ", against another page " << otherPage
              << "\n";
    EXPECT_LT(difference, otherPage * 0.6);
}
