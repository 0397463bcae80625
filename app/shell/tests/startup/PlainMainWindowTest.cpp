/*
 * Runs the real event loop once for each way of leaving the program, closing the window or
 * choosing the menu entry, and expects it to end with code 0.
 */
#include "shell/startup/PlainMainWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

TEST(PlainMainWindow, ShowsTheTitleAndClosingItOrQuitEndsTheProgramsEventLoop)
{
    const std::function<void(shell::PlainMainWindow&)> ways[] = {
        [](shell::PlainMainWindow& window) { window.close(); },
        [](shell::PlainMainWindow& window) {
            window.menuBar()->actions().first()->menu()->actions().first()->trigger();
        },
    };
    for (const auto& end : ways) {
        shell::MainWindowArgs args;
        args.windowTitle = QStringLiteral("Quillpad");
        shell::PlainMainWindow window(args, args.windowTitle);
        window.init();
        window.showAndActivate();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillpad"));
        EXPECT_TRUE(window.isVisible());
        // Runs only once exec has started, since a request to quit made before that would have no
        // effect.
        QTimer::singleShot(0, &window, [&] { end(window); });
        // Ends the loop with a failure code should nothing quit it.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
        EXPECT_EQ(QApplication::exec(), 0);
    }
}
