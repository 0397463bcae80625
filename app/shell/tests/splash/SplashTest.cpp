/*
 * Checks the splash window's place, shape and window flag, and the text of the build information
 * and of the banner that is written to the log at startup.
 */
#include "shell/splash/SplashScreen.h"
#include "shell/splash/StartupBanner.h"

#include "testsupport/RecordingAppender.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

TEST(Splash, TheSplashIsCentredWithRoundedCornersAndStaysOnTop)
{
    SplashScreen splash;
    ASSERT_FALSE(splash.pixmap().isNull()) << "the splash picture is missing";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect placed = splash.geometry();
    // The pixmap counts device pixels and the window logical ones, so a picture 800 wide at a
    // ratio of 2 gives a window 400 wide.
    EXPECT_EQ(placed.size(), splash.pixmap().size() / splash.pixmap().devicePixelRatio());
    // Centres are whole numbers, so odd and even sizes may differ by one pixel.
    EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 1);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);

    const QRegion mask = splash.mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0))) << "corner not cut";
    EXPECT_FALSE(mask.contains(QPoint(placed.width() - 1, placed.height() - 1)));
    // The top edge is uncut from column 7 on, which limits how large the rounding may be.
    EXPECT_TRUE(mask.contains(QPoint(7, 0)));
    EXPECT_TRUE(mask.contains(QPoint(placed.width() / 2, placed.height() / 2)));
}

TEST(Splash, TheBannerNamesTheProgramTheStartTimeAndTheBuild)
{
    // Matches the whole text, for example a first line "Version: 1.2.3 (45)", and allows nothing
    // before or after it.
    const QRegularExpression build(
        QStringLiteral("^Version: \\d+\\.\\d+\\.\\d+ \\(\\d+\\)\\nTimestamp: \\d\\d\\.\\d\\d\\.\\d{4} "
                       "\\d\\d:\\d\\d:\\d\\d\\ngit hash: [0-9a-f]{8}$"));
    EXPECT_TRUE(build.match(shell::buildInfoText()).hasMatch()) << shell::buildInfoText().toStdString();

    testsupport::RecordedLogger log("Ui.Demo");
    shell::logStartupBanner(log4cplus::Logger::getInstance("Ui.Demo"));
    const std::vector<testsupport::RecordingAppender::Event> events = log.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].message, std::string(80, '=') + " ");
    EXPECT_EQ(events[3].message, events[0].message);
    // Finding the text at position 0 means that the message starts with it.
    EXPECT_EQ(events[1].message.rfind("Starting  Quillpad : \"", 0), 0u) << events[1].message;
    EXPECT_NE(events[2].message.find("Build info:\n"), std::string::npos);
    EXPECT_NE(events[2].message.find("git hash: "), std::string::npos);
}
