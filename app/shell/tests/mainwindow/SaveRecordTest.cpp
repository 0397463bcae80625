/*
 * Presses the shortcut for saving a recorded scan and follows it through the file dialog to the
 * message in the strip, for a scan that has no recording. The fixture turns recording on in the
 * shared settings before it makes the window, and clears the settings and the scans again at the
 * end. The test passes if saving is reported as failed, the chosen folder stays empty and the
 * stored path is unchanged.
 */
#include "mainwindow/MainWindowFixture.h"

#include "DialogDriver.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTest>

namespace mainwindowtest {
namespace {

// Save Record As (Ctrl+Shift+S, while recording is on) over a window whose
// last scan has no recording of the engine's: an opened image.
class SaveRecordAs : public MainWindowFixture {
protected:
    SaveRecordAs()
    {
        pb_utilities::ConfigUi().set(configUi::recordingEnabled, true);
        makeWindow();
        window->show();
    }
    ~SaveRecordAs() override
    {
        window.reset();
        pb_utilities::ConfigUi config;
        config.resetProperty(configUi::recordingEnabled);
        config.resetProperty(configUi::recordingPath);
        pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
    }
    // A hidden strip counts as having no text, so words left over in its label are not taken for a
    // message.
    QString stripText() const
    {
        auto* message = window->notificationStrip()->findChild<QLabel*>(QStringLiteral("message"));
        return message && window->notificationStrip()->isVisible() ? message->text() : QString();
    }
};

TEST_F(SaveRecordAs, AScanWithoutARecordingSaysSavingFailedAndKeepsTheFolderSetting)
{
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    newScan();
    const QString chosen = QString::fromStdString((dir / "recording").string());
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString before = pb_utilities::ConfigUi().recordingPath();

    window->activateWindow();
    ASSERT_TRUE(testsupport::windowActive(window.get()));
    ASSERT_TRUE(window->form().actionSaveRecordedScan->isVisible());
    ASSERT_TRUE(window->form().actionSaveRecordedScan->isEnabled());
    // Set up before the key press, because a dialog that runs modally would keep the test from
    // going on to answer it.
    dialogdriver::whenShown(
        [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                    return static_cast<QWidget*>(dialog);
            return static_cast<QWidget*>(nullptr);
        },
        [chosen](QWidget* dialog) { dialogdriver::saveAs(static_cast<QFileDialog*>(dialog), chosen); });
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    // Any text beginning with "Saving" ends the wait, so a message of success fails at once in the
    // comparison below.
    ASSERT_TRUE(testsupport::eventually([this] {
        QCoreApplication::processEvents();
        return stripText().startsWith(QStringLiteral("Saving"));
    })) << stripText().toStdString();
    EXPECT_EQ(stripText(), QStringLiteral("Saving failed"));
    dialogdriver::savePicture(window.get(), "SaveRecordAs", "no-recording.png");
    EXPECT_TRUE(QDir(chosen).isEmpty()) << "nothing written";
    EXPECT_EQ(pb_utilities::ConfigUi().recordingPath(), before);
}

} // namespace
} // namespace mainwindowtest
