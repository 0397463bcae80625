// What a user meets over a working session with the program: files it
// writes, the live view closed by the window manager, saving while
// recognition runs, the preview after a scan. The program is driven only
// through its windows and the scanner's button (see ProgramRun).

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/previews/FileView.h"
#include "shell/previews/ImagePreview.h"

#include "scans/edit/EditMode.h"
#include "scans/output/ConfigIO.h"
#include "scans/output/SaveDialog.h"
#include "scans/scanmode/ScanMode.h"
#include "scans/viewer/ScanViewer.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/TestOutput.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

void savePicture(QWidget* widget, const std::string& name)
{
    const auto path = testsupport::testOutputFolder("ScanSessionEndToEnd") / name;
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string()))) << path;
}

// Share of the picture's pixels that are almost black.
double blackShare(const QImage& picture)
{
    if (picture.isNull())
        return 1.0;
    const QImage small = picture.scaled(160, 120);
    int black = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            black += qGray(small.pixel(x, y)) < 12;
    return double(black) / double(small.width() * small.height());
}

unsigned modeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0u;
}

// Everything under the user's home that group or others may read, write or
// enter, with its mode; the home and its standard folders, which the
// desktop made, do not count.
QStringList openToOthers()
{
    const QDir home = QDir::home();
    const QStringList desktops
        = {QString(), ".config", ".local", ".local/share", ".cache", ".local/state", "run"};
    QStringList found;
    QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const unsigned mode = modeOf(path);
        if (desktops.contains(home.relativeFilePath(path)) || S_ISLNK(mode) || S_ISSOCK(mode))
            continue;
        if (mode & 077)
            found << QStringLiteral("%1 %2")
                         .arg(mode & 07777, 4, 8, QLatin1Char('0'))
                         .arg(home.relativeFilePath(path));
    }
    return found;
}

QStringList emptyFilesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).size() == 0)
            found << path;
    }
    return found;
}

class ScanSession : public ProgramTest {
protected:
    // Starts a scan with the scanner's button; the live view once it shows
    // and frames arrive.
    Ui::ScanViewer* startScan()
    {
        Ui::ScanViewer* live = m_run->startScan();
        EXPECT_NE(live, nullptr) << "no live view";
        if (!live)
            return nullptr;
        scannersim::ScannerSimulator& simulator = m_run->scanner().simulator();
        const std::uint32_t atStart = simulator.framesSent();
        EXPECT_TRUE(pump([&] { return simulator.framesSent() >= atStart + 30; }));
        return live;
    }

    // Ends the scan with the button; the viewer in edit mode.
    Ui::ScanViewer* stopScan()
    {
        Ui::ScanViewer* editing = m_run->stopScan();
        EXPECT_NE(editing, nullptr) << "the scan did not end in edit mode";
        return editing;
    }
};

} // namespace

// A run killed mid-way left the scan store's files in the private temporary
// folder; the next start clears them. Whatever the program then writes
// under the user's home (settings, logs, device data, previews, the scan
// store's files) is the user's alone, and no output is an empty file.
TEST_F(ScanSession, WhatTheProgramWritesIsTheUsersAloneAndAKilledRunsLeftoversGo)
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    auto* paths = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    paths->reInit();
    const QString temporary = paths->tempDir();
    ASSERT_TRUE(QDir().mkpath(temporary));
    for (const char* name : {"manager3.bin", "manager4.bin"}) {
        QFile leftover(QDir(temporary).filePath(QLatin1String(name)));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write(QByteArray(4096, 'x'));
    }

    ASSERT_NO_FATAL_FAILURE(startReady());
    EXPECT_EQ(
        QDir(temporary).entryList({QStringLiteral("manager*.bin")}, QDir::Files).join(' ').toStdString(), "");

    ASSERT_NE(startScan(), nullptr);
    Ui::ScanViewer* editing = stopScan();
    ASSERT_NE(editing, nullptr);
    ASSERT_TRUE(m_run->acceptEdit(editing));
    savePicture(m_window, "main-window-after-scan.png");

    EXPECT_EQ(openToOthers().join('\n').toStdString(), "");
    EXPECT_EQ(emptyFilesUnder(temporary).join('\n').toStdString(), "");
}

// Save as PDF right after OK, while recognition still runs: the dialog goes
// at once, the window says it is saving and takes the user's clicks, and
// the searchable file comes once recognition has ended.
TEST_F(ScanSession, SavingAsPdfWhileRecognitionRunsNeitherHoldsTheDialogNorTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(startReady());
    ASSERT_NE(startScan(), nullptr);
    Ui::ScanViewer* editing = stopScan();
    ASSERT_NE(editing, nullptr);
    const QString folder = QDir::home().filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(ConfigIO().setSavePath(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("while-recognising.pdf"));
    ASSERT_TRUE(m_run->acceptEdit(editing));
    const QString produced = m_window->controlWindow()->previewBasePath() + QStringLiteral(".pdf");

    auto* dialog = m_window->findChild<SaveDialog*>();
    ASSERT_NE(dialog, nullptr);
    QToolButton* save = toolButtonOf(*m_window, m_window->form().actionSave);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(pump([&] { return save->isEnabled(); }));
    // Whether recognition still ran as Return was pressed: on a busy machine
    // it may end while the path is typed, and then this run has nothing to
    // show. Whether it still ran as the dialog finished, looked at inside the
    // dialog's own end, tells whether the dialog waited for it.
    QSignalSpy told(m_window->controlWindow(), &shell::ControlWindow::showIntegratedMessage);
    bool recognisingAtSave = false;
    bool recognisingAtClose = false;
    dialogdriver::whenShown([dialog] { return dialog->fileDialog(); },
        [&](QWidget* widget) {
            auto* fileDialog = qobject_cast<QFileDialog*>(widget);
            QObject::connect(fileDialog, &QDialog::finished, fileDialog,
                [&] { recognisingAtClose = !QFileInfo::exists(produced); });
            dialogdriver::saveAs(
                fileDialog, target, [&] { recognisingAtSave = !QFileInfo::exists(produced); });
        });
    // The dialog runs inside the click, filled in and accepted by the driver.
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(pump([&] { return dialog->fileDialog() == nullptr; }));
    if (!recognisingAtSave)
        GTEST_SKIP() << "recognition ended before the save was asked for";
    EXPECT_TRUE(recognisingAtClose) << "the dialog stayed until recognition ended";
    const bool recognising = !QFileInfo::exists(produced);
    if (recognising) {
        EXPECT_TRUE(pump([&] { return m_run->stripText() == QStringLiteral("Saving..."); }, 5s))
            << m_run->stripText().toStdString();
        // A click on the menu bar opens the File menu.
        QMenuBar* bar = m_window->form().menubar;
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(m_window->form().menuFile->menuAction()).center());
        EXPECT_TRUE(pump([&] { return m_window->form().menuFile->isVisible(); }, 5s))
            << "the window holds no input";
        EXPECT_FALSE(QFileInfo::exists(produced)) << "the click waited for recognition";
        savePicture(m_window, "main-window-saving.png");
        m_window->form().menuFile->hide();
    }

    ASSERT_TRUE(pump([&] { return QFileInfo(target).size() > 0; }, 120s));
    // The strip may have moved on to a later report by now: what it was
    // told after the save is what counts.
    EXPECT_TRUE(pump([&] {
        return m_run->stripText() == QStringLiteral("Saving successful")
            || std::any_of(told.begin(), told.end(), [](const QList<QVariant>& message) {
                   return message.value(0).toString() == QStringLiteral("Saving successful");
               });
    })) << m_run->stripText().toStdString();
    int pdftotextCode = -1;
    const QString text = runTool(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}, &pdftotextCode);
    EXPECT_EQ(pdftotextCode, 0);
    EXPECT_GE(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size(), 10)
        << "the saved PDF carries the recognised text";
}

// After a scan the main window's preview shows the whole selection, none of
// it under the notification strip, and nothing of the window scrolls
// sideways.
TEST_F(ScanSession, ThePreviewAfterAScanIsFittedToItsArea)
{
    ASSERT_NO_FATAL_FAILURE(startReady());
    ASSERT_NE(startScan(), nullptr);
    Ui::ScanViewer* editing = stopScan();
    ASSERT_NE(editing, nullptr);
    ASSERT_TRUE(m_run->acceptEdit(editing));
    shell::ImagePreview* preview = m_window->form().preview;
    QWidget* strip = m_window->notificationStrip();
    ASSERT_TRUE(pump([&] { return strip->isVisible(); })) << "the ready instruction shows over the preview";
    savePicture(m_window, "main-window-fitted-preview.png");

    // The picture's opaque part: the scan, fitted and centred below the strip.
    const QImage picture = preview->picture().toImage();
    QRect scan;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0)
                scan |= QRect(x, y, 1, 1);
    ASSERT_FALSE(scan.isEmpty());
    const qreal ratio = picture.devicePixelRatio();
    const int stripBottom = int(
        preview->mapFromScene(strip->graphicsProxyWidget()->sceneBoundingRect().bottomLeft()).y() * ratio);
    EXPECT_GE(scan.top(), stripBottom) << "the strip hides the top of the scan";
    EXPECT_TRUE(
        (scan.left() <= 1 && scan.right() >= picture.width() - 2) || scan.bottom() >= picture.height() - 2)
        << "the scan is not fitted to the area: " << scan.x() << "," << scan.y() << " " << scan.width() << "x"
        << scan.height();
    for (QScrollBar* bar : m_window->findChildren<QScrollBar*>())
        EXPECT_FALSE(bar->isVisible() && bar->orientation() == Qt::Horizontal && bar->maximum() == 0)
            << "a sideways scroll bar with nothing to scroll, in "
            << bar->parentWidget()->parentWidget()->objectName().toStdString();
}

// The window manager closes the full-screen live view mid-scan (Alt+F4):
// that is a stop request, the finished scan comes to edit mode, and the
// live views and edit modes after it draw.
TEST_F(ScanSession, ClosingTheLiveViewStopsTheScanAndTheViewsAfterItDraw)
{
    ASSERT_NO_FATAL_FAILURE(startReady());
    Ui::ScanViewer* live = startScan();
    ASSERT_NE(live, nullptr);
    savePicture(live, "live-view-before-close.png");
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        live->windowHandle());
    Ui::ScanViewer* editing = m_run->waitForEditMode();
    ASSERT_NE(editing, nullptr) << "the scan goes on unseen";
    EXPECT_FALSE(m_run->scanner().simulator().videoOn());
    savePicture(editing, "edit-mode-after-close.png");
    EXPECT_LT(blackShare(editing->grab().toImage()), 0.9);
    ASSERT_TRUE(m_run->acceptEdit(editing));

    for (int scan = 2; scan <= 3; ++scan) {
        SCOPED_TRACE("scan " + std::to_string(scan));
        live = startScan();
        ASSERT_NE(live, nullptr);
        const QImage view = live->grab().toImage();
        savePicture(live, "live-view-" + std::to_string(scan) + ".png");
        EXPECT_LT(blackShare(view), 0.9) << "a black live view";
        editing = stopScan();
        ASSERT_NE(editing, nullptr);
        savePicture(editing, "edit-mode-" + std::to_string(scan) + ".png");
        EXPECT_LT(blackShare(editing->grab().toImage()), 0.9) << "a black edit mode";
        ASSERT_TRUE(m_run->acceptEdit(editing));
    }
}
