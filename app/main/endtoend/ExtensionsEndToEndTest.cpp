// An extension as a user meets it: its package handed to a later start of
// the program and dropped on the window, its entry in the Apps menu run on
// a scan, switched off in the extension manager across a restart, and
// uninstalled from there.

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "WindowInput.h"

#include "shell/instance/SingleApplicationMonkey.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/previews/ImagePreview.h"

#include "extensions/PluginItem.h"
#include "extensions/PluginManagerUi.h"
#include "extensions/PluginMetaInfo.h"
#include "logbook/PathsPool.h"
#include "scans/edit/EditMode.h"
#include "scans/store/ScanManager.h"
#include "scans/viewer/ScanViewer.h"
#include "testsupport/TestOutput.h"
#include "veneer/ConfigUi.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

void savePicture(QWidget* widget, const char* name)
{
    const auto path = testsupport::testOutputFolder("ExtensionsEndToEnd") / name;
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string()))) << path;
}

QAction* entryOf(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

PluginItem* rowOf(PluginManagerUi* dialog, const QString& id)
{
    for (PluginItem* row : dialog->rows())
        if (row->metaInfo()->getId() == id)
            return row;
    return nullptr;
}

QString buttonText(PluginItem* row, const char* name)
{
    auto* button = row->findChild<QPushButton*>(QString::fromLatin1(name));
    return button && button->isVisible() ? button->text() : QString();
}

class ExtensionsEndToEnd : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (!setUpDone())
            return;
        m_output = QString::fromStdString(testsupport::testOutputFolder("ExtensionsEndToEnd").string());
        setenv("QP_EXTENSION_FIXTURE_OUTPUT", QFile::encodeName(m_output).constData(), 1);
    }

    void TearDown() override
    {
        m_run.reset();
        unsetenv("QP_EXTENSION_FIXTURE_OUTPUT");
    }

    // Quit from the menu and started again, on a scanner of its own; the
    // run before puts its simulator's settings back before the next one
    // takes its own.
    void restart()
    {
        ASSERT_EQ(m_run->quit(), 0);
        m_window = nullptr;
        m_run.reset();
        m_run = std::make_unique<ProgramRun>();
        ASSERT_NO_FATAL_FAILURE(startReady());
    }

    QString moduleFolder() const
    {
        return QDir(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->extensionsDir(
                        pb_utilities::Paths::EScope_User))
            .filePath(QStringLiteral("Notes"));
    }

    QString m_output;
};

} // namespace

TEST_F(ExtensionsEndToEnd, APackageHandedOverIsInstalledRunsOnTheScanStaysOffAcrossARestartAndIsUninstalled)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QString package = QStringLiteral(QP_FIXTURE_NOTES_XPAK);
    ASSERT_TRUE(QFileInfo::exists(package));
    QDir(moduleFolder()).removeRecursively();

    // A later start hands the package over and ends.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(QP_QUILLPAD_PROGRAM), {package});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(pump([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(pump([&] { return entryOf(m_window->appsMenu(), QStringLiteral("Notes")) != nullptr; }))
        << "no Notes entry in the Apps menu; strip: " << m_run->stripText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(moduleFolder()).filePath(QStringLiteral("libfixture_notes.so"))));
    EXPECT_TRUE(pump([&] { return m_run->stripText().contains(QLatin1String("Notes is now installed.")); }))
        << m_run->stripText().toStdString();
    savePicture(m_window, "installed.png");

    // Dropped on the window, the same package installs again: one entry.
    auto* preview = m_window->findChild<shell::ImagePreview*>();
    ASSERT_NE(preview, nullptr);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(package)});
    const QPoint centre = preview->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &drop);
    ASSERT_TRUE(pump([&] { return entryOf(m_window->appsMenu(), QStringLiteral("Notes")) != nullptr; }));
    int entries = 0;
    for (QAction* action : m_window->appsMenu()->actions())
        entries += action->text() == QLatin1String("Notes");
    EXPECT_EQ(entries, 1);

    // Its entry in the Apps menu runs on the scan: the extension receives
    // the page's selection and says so in the notification strip.
    ASSERT_EQ(m_run->scanOnePage(), std::string());
    const QImage selection = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageSelection();
    ASSERT_FALSE(selection.isNull());
    const QString executed = QDir(m_output).filePath(QStringLiteral("Notes-executed.png"));
    QFile::remove(executed);
    QAction* notes = entryOf(m_window->appsMenu(), QStringLiteral("Notes"));
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(pump([&] { return notes->isEnabled() && m_window->form().actionApps->isEnabled(); }))
        << "the Apps menu stays disabled";
    notes->trigger();
    ASSERT_TRUE(pump([&] { return QFileInfo::exists(executed); }));
    const QImage received(executed);
    EXPECT_EQ(received.size(), selection.size());
    EXPECT_TRUE(pump([&] { return m_run->stripText().contains(QLatin1String("Notes - Saved")); }))
        << m_run->stripText().toStdString();

    // Switched off in the extension manager.
    useExtensionManager(*m_window, [](PluginManagerUi* dialog) {
        savePicture(dialog, "extension-manager.png");
        PluginItem* row = rowOf(dialog, QStringLiteral("Notes"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(buttonText(row, "enableButton"), QStringLiteral("Disable"));
        QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("enableButton")), Qt::LeftButton);
        EXPECT_EQ(buttonText(row, "enableButton"), QStringLiteral("Enable"));
        savePicture(dialog, "extension-manager-switched-off.png");
    });
    EXPECT_EQ(entryOf(m_window->appsMenu(), QStringLiteral("Notes")), nullptr);

    // It stays off after a restart, listed but without its menu entry; the
    // restarted program reaches the scanner again.
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(entryOf(m_window->appsMenu(), QStringLiteral("Notes")), nullptr);
    useExtensionManager(*m_window, [this](PluginManagerUi* dialog) {
        PluginItem* row = rowOf(dialog, QStringLiteral("Notes"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(buttonText(row, "enableButton"), QStringLiteral("Enable"));
        // Uninstalled from its row, after the question.
        dialogdriver::whenShown([row] { return dialogdriver::messageBoxOf(row); },
            [](QWidget* box) {
                savePicture(box, "uninstall-question.png");
                EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("OK")));
            });
        QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("uninstallButton")), Qt::LeftButton);
        EXPECT_EQ(rowOf(dialog, QStringLiteral("Notes")), nullptr);
        EXPECT_FALSE(QFileInfo::exists(moduleFolder()));
        savePicture(dialog, "extension-manager-uninstalled.png");
    });
    EXPECT_FALSE(QFileInfo::exists(moduleFolder()));
    EXPECT_EQ(m_run->quit(), 0);
    m_window = nullptr;
}
