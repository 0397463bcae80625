/*
 * Minimises a real window under a window manager and checks that two actions on the tray icon
 * bring it back. Each round waits for the iconic state, restores the window one way, then compares
 * the state kept by the window manager, Qt's own flag and the pixels on the screen. The state is
 * polled, as the window manager works in another process. Without a desktop the test is skipped.
 */
#include "shell/windows/TrayIcon.h"

#include "testsupport/Eventually.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Defined in main.cpp and filled there before the tests run.
extern QString desktopMissing;

namespace {

using namespace std::chrono_literals;

// The window's state as the window manager keeps it (ICCCM WM_STATE),
// read with xprop: "Normal", "Iconic" or empty.
QString windowManagerState(const QWidget& window)
{
    QProcess probe;
    probe.start(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_STATE")});
    // A probe that times out gives an empty state, which equals neither name waited for, so the
    // polls ask again.
    if (!probe.waitForFinished(5000))
        return QString();
    const QString text = QString::fromUtf8(probe.readAllStandardOutput());
    const int at = text.indexOf(QStringLiteral("window state: "));
    // The marker is 14 characters long: from "window state: Iconic" and a line break the cut
    // leaves "Iconic".
    return at < 0 ? QString() : text.mid(at + 14).section(QLatin1Char('\n'), 0, 0).trimmed();
}

void saveScreen(const std::string& name)
{
    const auto path = testsupport::testOutputFolder("TrayRestore") / name;
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path.string())));
}

// A minimised main window comes back, as the window manager sees it, from
// the tray's "Show Quillpad Window" and from a left click on the icon.
TEST(TrayRestore, TheShowWindowEntryAndALeftClickBringBackAMinimisedWindow)
{
    if (!desktopMissing.isEmpty())
        GTEST_SKIP() << desktopMissing.toStdString();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillpad"));
    window.resize(340, 480);
    auto* content = new QLabel(QStringLiteral("The main window"));
    content->setAlignment(Qt::AlignCenter);
    content->setAutoFillBackground(true);
    // The flat background #e8eef8 is the colour looked for on the screen at the end of each round.
    content->setStyleSheet(QStringLiteral("background: #e8eef8; color: #203040; font-size: 20px;"));
    window.setCentralWidget(content);
    shell::TrayIconParts parts;
    parts.windowTitle = [] { return QStringLiteral("Quillpad"); };
    shell::TrayIcon tray(&window, parts);
    window.show();
    ASSERT_TRUE(testsupport::windowExposed(&window));
    ASSERT_TRUE(
        testsupport::eventually([&] { return windowManagerState(window) == QLatin1String("Normal"); }));

    const struct {
        const char* name;
        std::function<void()> restore;
    } ways[] = {
        {"menu-entry",
            [&] {
                QMenu* menu = tray.menu();
                // value(0) gives null for an empty menu, where at(0) would not be allowed. A
                // failed ASSERT leaves just this lambda, so the loop still goes on to its own
                // checks.
                QAction* show = menu->actions().value(0);
                ASSERT_NE(show, nullptr);
                ASSERT_EQ(show->text(), QStringLiteral("Show Quillpad Window"));
                menu->popup(QPoint(60, 60));
                ASSERT_TRUE(testsupport::windowExposed(menu));
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(show).center());
            }},
        {"left-click", [&] { emit tray.statusIcon()->activated(QSystemTrayIcon::Trigger); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        window.showMinimized();
        ASSERT_TRUE(testsupport::eventually([&] {
            return windowManagerState(window) == QLatin1String("Iconic");
        })) << windowManagerState(window).toStdString();
        saveScreen(std::string("minimised-before-") + way.name + ".png");
        way.restore();
        // Both sides have to agree, since WM_STATE and Qt's flag need not change at the same
        // moment.
        EXPECT_TRUE(testsupport::eventually(
            [&] { return windowManagerState(window) == QLatin1String("Normal") && !window.isMinimized(); },
            10s))
            << "still " << windowManagerState(window).toStdString();
        EXPECT_TRUE(testsupport::windowExposed(&window));
        // What the screen shows there (away from the text): the window's
        // content, drawn again.
        EXPECT_TRUE(testsupport::eventually([&] {
            // An 8 by 8 patch is taken 20 pixels in from the window's corner; its pixel (4, 4) is
            // thus 24 pixels in, far from the centred text.
            const QImage shown
                = QGuiApplication::primaryScreen()
                      ->grabWindow(0, window.geometry().x() + 20, window.geometry().y() + 20, 8, 8)
                      .toImage();
            return !shown.isNull() && shown.pixelColor(4, 4) == QColor(0xe8, 0xee, 0xf8);
        })) << "the window is not on the screen";
        saveScreen(std::string("restored-by-") + way.name + ".png");
    }
}

} // namespace
