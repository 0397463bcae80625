#include "mainwindow/MainWindowFixture.h"

#include "shell/previews/ImagePreview.h"

#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace mainwindowtest {
namespace {

using MainWindowLifecycle = MainWindowFixture;

// Clicks a menu-bar menu open and one of its entries, as the user does.
void chooseFromMenu(shell::MainWindow& window, QMenu* menu, QAction* entry)
{
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(testsupport::eventually([&] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

// Closes the next message box with its OK button once it shows, keeping its
// texts and, when `picture` is given, a picture of it.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(std::string picture = {})
        : m_picture(std::move(picture))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            for (QLabel* label : box->findChildren<QLabel*>())
                told += label->text();
            if (!m_picture.empty())
                box->grab().save(QString::fromStdString(m_picture));
            if (auto* ok = box->findChild<QPushButton*>())
                QTest::mouseClick(ok, Qt::LeftButton);
            m_timer.stop();
        });
        m_timer.start(20);
    }
    bool closed() const { return !m_timer.isActive(); }

    QString told;

private:
    std::string m_picture;
    QTimer m_timer;
};

TEST_F(MainWindowLifecycle, TheTitleBarsCloseHidesTheWindowAndTheProgramKeepsRunningUntilQuit)
{
    shell::MainWindowParts made = parts();
    made.trayAvailable = [] { return true; };
    makeWindow(std::move(made));
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));

    // What the window manager's close button delivers.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dockHidden, 1);
    QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 7) << "closing the window ended the program";

    // File > Quit ends it.
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    QTimer::singleShot(0, window.get(),
        [this] { chooseFromMenu(*window, window->form().menuFile, window->form().actionQuit); });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(MainWindowLifecycle, WithoutATrayHostTheTitleBarsCloseMinimisesTheWindowSoItStaysReachable)
{
    shell::MainWindowParts made = parts();
    made.trayAvailable = [] { return false; };
    makeWindow(std::move(made));
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));

    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(dockHidden, 0);
}

TEST_F(MainWindowLifecycle, OnlineHelpOpensTheManualWithoutBlockingOrSaysThereIsNoConnection)
{
    QTcpServer manuals;
    ASSERT_TRUE(manuals.listen(QHostAddress::LocalHost));
    shell::MainWindowParts made = parts();
    made.helpPort = manuals.serverPort();
    makeWindow(std::move(made));
    skin->manuals = QStringLiteral("http://127.0.0.1/manual/index.html");
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));

    chooseFromMenu(*window, window->form().menuHelp, window->form().actionOnlineHelp);
    // The menu returned before the host answered: nothing was waited for.
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(testsupport::eventually([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first(), QUrl(skin->manuals));

    // Nobody listens any more: the user is told, and nothing opens.
    manuals.close();
    opened.clear();
    MessageBoxCloser closer;
    chooseFromMenu(*window, window->form().menuHelp, window->form().actionOnlineHelp);
    ASSERT_TRUE(testsupport::eventually(
        [&] { return !closer.told.isEmpty() && closer.closed(); }, std::chrono::seconds(15)));
    EXPECT_TRUE(closer.told.contains(QLatin1String("There is no internet connection")));
    EXPECT_TRUE(opened.isEmpty());
}

// The program's own skin takes the help page's address from the setting
// "manualsLink": a set web address opens through the desktop, an empty or
// malformed one, or one that is no web page, says so at once, and one nobody answers on says there is no
// connection, each without waiting in the menu.
TEST_F(MainWindowLifecycle, OnlineHelpOpensTheConfiguredAddressAndTellsWhyWhenItCannot)
{
    QTcpServer manuals;
    ASSERT_TRUE(manuals.listen(QHostAddress::LocalHost));
    const QString listening = QStringLiteral("http://127.0.0.1/help/index.html?lang=de");
    const struct {
        QString address;
        bool answered;
        QString told; // empty: the page opens
    } cases[] = {
        {listening, true, QString()},
        {QString(), true, QStringLiteral("No web address is set for the online help.")},
        {QStringLiteral("   "), true, QStringLiteral("No web address is set for the online help.")},
        {QStringLiteral("no address at all"), true,
            QStringLiteral("No web address is set for the online help.")},
        {QStringLiteral("file://127.0.0.1/etc/passwd"), true,
            QStringLiteral("No web address is set for the online help.")},
        {listening, false, QStringLiteral("There is no internet connection")},
    };
    shell::MainWindowParts made = parts();
    made.skin = shell::builtInSkin(QStringLiteral("Quillpad"));
    made.helpPort = manuals.serverPort();
    makeWindow(std::move(made));
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    const auto folder = testsupport::testOutputFolder("MainWindowLifecycle");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + (c.answered ? " answered" : " unanswered"));
        pb_utilities::ConfigUi().set(configUi::manualsLink, c.address);
        if (!c.answered)
            manuals.close();
        opened.clear();
        MessageBoxCloser closer(
            (folder / ("online-help-message-" + std::to_string(&c - cases) + ".png")).string());
        chooseFromMenu(*window, window->form().menuHelp, window->form().actionOnlineHelp);
        if (c.told.isEmpty()) {
            ASSERT_TRUE(testsupport::eventually([&] { return !opened.isEmpty(); }));
            EXPECT_EQ(opened.first(), QUrl(c.address));
            EXPECT_TRUE(closer.told.isEmpty());
            continue;
        }
        ASSERT_TRUE(testsupport::eventually([&] { return closer.closed(); }, std::chrono::seconds(15)));
        EXPECT_TRUE(closer.told.contains(c.told)) << closer.told.toStdString();
        EXPECT_TRUE(opened.isEmpty());
    }
    pb_utilities::ConfigUi().resetProperty(configUi::manualsLink);
}

TEST_F(MainWindowLifecycle, TheHiddenKeySequenceTogglesOpeningFilesAndAWrongKeyStartsItOver)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    QWidget* preview = window->form().preview;
    struct Step {
        const char* typed;
        bool accepts;
    };
    const Step steps[] = {{"open", false}, {"f", true}, {"opxen", true}, {"f", true}, {"openf", false},
        // The key that breaks the sequence does not start it again.
        {"oopenf", false}, {"xopenf", true}};
    for (const Step& step : steps) {
        QTest::keyClicks(window.get(), QLatin1String(step.typed));
        EXPECT_EQ(preview->acceptDrops(), step.accepts) << "after " << step.typed;
    }
}

} // namespace
} // namespace mainwindowtest

namespace mainwindowtest {
namespace {

TEST_F(MainWindowLifecycle, AfterTheLooksAreAppliedAgainADoubleClickOnThePreviewOpensEditModeOnce)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    newScan();
    ASSERT_NE(viewer, nullptr);
    // The controller asks twice for the looks to be applied again (a skin change does the same).
    emit window->controlWindow()->signalReInitUi();
    emit window->controlWindow()->signalReInitUi();
    EXPECT_FALSE(window->form().actionSave->isEnabled());
    QTest::mouseDClick(window->form().preview->viewport(), Qt::LeftButton);
    EXPECT_EQ(viewer->editOpenings, 1);
}

} // namespace
} // namespace mainwindowtest
