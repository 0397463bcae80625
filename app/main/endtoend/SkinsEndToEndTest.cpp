// The program as a user meets it, with skins and interface languages: a
// skin package opened through the program changes its look, and a change of
// the session's language redraws the main window's texts.

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "skins/SkinFolder.h"

#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/mainwindow/MainWindowToolBar.h"

#include "elevation/DirectCommands.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigKeys.h"
#include "veneer/packages/ModuleTools.h"
#include "veneer/skins/SkinManager.h"
#include "veneer/skins/StyleMaster.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

const char kSuite[] = "SkinsEndToEnd";

QImage pictureOf(QWidget* widget, const char* name)
{
    const QImage picture = widget->grab().toImage();
    const auto path = testsupport::testOutputFolder(kSuite) / name;
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()))) << path;
    return picture;
}

// Share of the pixels of `area` that are close to `colour`.
double shareOfColour(const QImage& picture, const QRect& area, QColor colour)
{
    int close = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            close += std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green())
                    + std::abs(seen.blue() - colour.blue())
                < 40;
        }
    return area.isEmpty() ? 0.0 : double(close) / double(area.width() * area.height());
}

// Run by root, the helper takes itself for elevated and would write into the
// machine's own folders: the test then does its steps itself, in this
// process, into the run's folders (the helper's own tests cover the helper).
class InProcessCommands : public platform::elevation::ElevatedCommands {
public:
    platform::elevation::ElevatedResult place(const QString& source, const QString& destination) override
    {
        QDir(destination).removeRecursively();
        bool copied = QDir().mkpath(destination);
        QDirIterator it(
            source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = destination + QLatin1Char('/') + QDir(source).relativeFilePath(from);
            copied = copied && (it.fileInfo().isDir() ? QDir().mkpath(to) : QFile::copy(from, to));
        }
        return done(copied);
    }
    platform::elevation::ElevatedResult setSetting(const QString& key, const QString& value) override
    {
        if (key != QLatin1String("Ui.skinName"))
            return done(false);
        pb_utilities::ConfigGlobal().set(configGlobal::skinName, value);
        return done(true);
    }
    platform::elevation::ElevatedResult linkActiveSkin(const QString&) override { return done(true); }

private:
    static platform::elevation::ElevatedResult done(bool ok)
    {
        platform::elevation::ElevatedResult result;
        result.outcome = ok ? platform::elevation::ElevatedResult::Outcome::Done
                            : platform::elevation::ElevatedResult::Outcome::Failed;
        result.exitCode = ok ? 0 : 3;
        return result;
    }
};

class SkinsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = ProgramRun::whyItCannotRun(); !why.empty())
            GTEST_SKIP() << why;
        // The all-users folders and the machine-wide settings of this run,
        // written by the administrator helper without elevation.
        setenv("QP_ALL_USERS_ROOT", (m_machine.path() / "all-users").c_str(), 1);
        setenv("QP_SYSTEM_SETTINGS_DIR", (m_machine.path() / "xdg").c_str(), 1);
        if (::geteuid() == 0)
            ModuleTools::setElevatedCommands(std::make_shared<InProcessCommands>());
        else
            ModuleTools::setElevatedCommands(
                std::make_shared<platform::elevation::DirectCommands>(QStringLiteral(QP_ADMIN_HELPER)));
        m_run = std::make_unique<ProgramRun>();
        ASSERT_EQ(m_run->start(), std::string());
        m_window = m_run->window();
        ASSERT_TRUE(pump([this] { return m_window->isVisible() && m_window->isActiveWindow(); }, 30s));
    }
    void TearDown() override
    {
        m_run.reset();
        ModuleTools::setElevatedCommands(nullptr);
        unsetenv("QP_ALL_USERS_ROOT");
        unsetenv("QP_SYSTEM_SETTINGS_DIR");
    }

    // Opens a file through the program as a user does: the key sequence that
    // allows opening files, then Ctrl+O and the path typed into the dialog.
    void openThroughTheProgram(const QString& path)
    {
        QTest::keyClicks(m_window, QStringLiteral("openf"));
        dialogdriver::whenShown([] { return static_cast<QWidget*>(shownTopLevel<QFileDialog>()); },
            [path](QWidget* dialog) { dialogdriver::saveAs(static_cast<QFileDialog*>(dialog), path); });
        QTest::keyClick(m_window, Qt::Key_O, Qt::ControlModifier);
    }

    testsupport::TempDir m_machine{"qp-skins-machine"};
    std::unique_ptr<ProgramRun> m_run;
    shell::MainWindow* m_window = nullptr;
};

TEST_F(SkinsEndToEnd, ASkinPackageOpenedThroughTheProgramChangesItsLook)
{
    // The strip is made again when the window redraws for a new skin.
    const auto stripShown
        = [this] { return m_window->notificationStrip() && m_window->notificationStrip()->isVisible(); };
    ASSERT_TRUE(pump(stripShown, 30s));
    // The strip's own picture, inside its rounded border.
    const auto stripPicture = [this] {
        const QImage picture = m_window->notificationStrip()->grab().toImage();
        return picture.copy(picture.rect().adjusted(8, 8, -8, -8));
    };
    const QColor skinColour(0xc0, 0x30, 0x20);
    const QImage before = pictureOf(m_window, "before-skin.png");
    const QImage stripBefore = stripPicture();
    EXPECT_LT(shareOfColour(stripBefore, stripBefore.rect(), skinColour), 0.05);
    EXPECT_EQ(SkinManager::instance()->skinId(), QStringLiteral("def"));

    const QString package = QString::fromStdString((m_machine.path() / "Crimson.xskn").string());
    skintest::writeSkinPackage(package, "Crimson",
        "<id>Crimson</id><api_version>2.0</api_version><window_title>Crimson Scan</window_title>",
        StyleMaster::getStyleSheet() + QStringLiteral("\n#NotificationItem { background: #c03020; }\n"),
        QString::fromStdString(m_machine.path().string()));
    openThroughTheProgram(package);

    ASSERT_TRUE(pump([this] { return m_window->windowTitle() == QLatin1String("Crimson Scan"); }, 30s))
        << m_window->windowTitle().toStdString();
    QApplication::processEvents();
    const QImage after = pictureOf(m_window, "after-skin.png");
    EXPECT_EQ(SkinManager::instance()->skinId(), QStringLiteral("Crimson"));
    // The skin colours the notification strip, as its style sheet says, and
    // leaves the rest of the window as the default skin drew it.
    ASSERT_TRUE(pump(stripShown, 30s));
    const QImage stripAfter = stripPicture();
    EXPECT_GT(shareOfColour(stripAfter, stripAfter.rect(), skinColour), 0.5);
    QWidget* toolBar = m_window->form().toolBar;
    const QRect toolBarArea(toolBar->mapTo(m_window, QPoint(0, 0)), toolBar->size());
    EXPECT_EQ(after.copy(toolBarArea), before.copy(toolBarArea));
}

// The texts a user reads in the main window: its menus and tool bar.
QStringList mainWindowTexts(shell::MainWindow* window)
{
    QStringList texts;
    for (QAction* action : window->form().menubar->actions())
        texts << action->text();
    // The tool bar's captions (shortened where a button is too narrow).
    for (QAction* action : window->form().toolBar->actions())
        if (!action->iconText().isEmpty())
            texts << action->iconText();
    return texts;
}

TEST_F(SkinsEndToEnd, TheSessionSwitchingToGermanAndBackRedrawsTheMainWindowsTexts)
{
    // The session's locale service, as the desktop's language settings
    // change it, on the program's system bus.
    QDBusConnection localed = QDBusConnection::connectToBus(
        qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("localed"));
    ASSERT_TRUE(localed.registerService(QStringLiteral("org.freedesktop.locale1")));
    const auto announce = [&](const char* lang) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/locale1"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        signal << QStringLiteral("org.freedesktop.locale1")
               << QVariantMap{{QStringLiteral("Locale"), QStringList{QLatin1String(lang)}}} << QStringList();
        ASSERT_TRUE(localed.send(signal));
    };

    const QStringList english = mainWindowTexts(m_window);
    EXPECT_TRUE(english.contains(QStringLiteral("&File"))) << english.join(' ').toStdString();
    EXPECT_TRUE(english.contains(QStringLiteral("Share"))) << english.join(' ').toStdString();
    const QImage before = pictureOf(m_window, "english.png");

    announce("LANG=de_DE.UTF-8");
    ASSERT_TRUE(pump([this] { return mainWindowTexts(m_window).contains(QStringLiteral("&Datei")); }, 30s))
        << mainWindowTexts(m_window).join(' ').toStdString();
    QApplication::processEvents();
    const QStringList german = mainWindowTexts(m_window);
    EXPECT_TRUE(german.contains(QStringLiteral("Teilen"))) << german.join(' ').toStdString();
    // The Save button's short German caption, whole on its narrow button.
    EXPECT_TRUE(german.contains(QStringLiteral("Export"))) << german.join(' ').toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("&Hilfe")));
    EXPECT_FALSE(german.contains(QStringLiteral("&File")));
    const QImage inGerman = pictureOf(m_window, "german.png");
    QWidget* menuBar = m_window->form().menubar;
    const QRect menuArea(menuBar->mapTo(m_window, QPoint(0, 0)), menuBar->size());
    EXPECT_NE(inGerman.copy(menuArea), before.copy(menuArea));

    announce("LANG=en_US.UTF-8");
    ASSERT_TRUE(pump([this] { return mainWindowTexts(m_window).contains(QStringLiteral("&File")); }, 30s))
        << mainWindowTexts(m_window).join(' ').toStdString();
    QApplication::processEvents();
    EXPECT_EQ(mainWindowTexts(m_window), english);
    pictureOf(m_window, "english-again.png");
    QDBusConnection::disconnectFromBus(QStringLiteral("localed"));
}

} // namespace
