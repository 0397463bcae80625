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

#include <QAction>
#include <QBuffer>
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
        for (QAction* action : m_window->shareMenu() ? m_window->shareMenu()->actions() : QList<QAction*>())
            if (action->text() == QLatin1String("Twitter"))
                entry = action;
        return entry != nullptr;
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
