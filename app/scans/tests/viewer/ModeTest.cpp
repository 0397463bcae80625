/*
 * Tests the viewer modes without a ScanViewer: their names, the refusal of an unknown mode, and
 * the view settings, background and key handling of DefaultMode. A mode is itself a graphics
 * scene, so the tests render it into an image or show it in a plain QGraphicsView.
 */
#include "scans/viewer/DefaultMode.h"

#include "QuitProbe.h"
#include "testsupport/Windows.h"

#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Ui::EMode;

TEST(ModeName, NamesTheFourModesAndCallsEverythingElseUndefined)
{
    // Plain integers, so that values outside the enumeration, such as 5 and -1, can be cast and
    // tried as well.
    const struct {
        int value;
        const char* name;
    } cases[] = {
        {0, "Undefined Mode"},
        {1, "Default Mode"},
        {2, "EditMode"},
        {3, "ScanMode"},
        {4, "PassportViewMode"},
        {5, "Undefined Mode"},
        {-1, "Undefined Mode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::modeName(static_cast<EMode>(c.value)).toStdString(), c.name) << c.value;
}

TEST(BaseMode, AnUnknownModeIsCaughtWhereTheModeIsMade)
{
    // In this style the child process starts the test program afresh instead of only forking,
    // which matters when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Ui::BaseMode(static_cast<EMode>(7), Ui::Software, 0, 0, nullptr), "unknown viewer mode 7");
}

TEST(DefaultMode, AsksForAPlainViewportWithoutCacheAndHasNoViewerYet)
{
    Ui::DefaultMode mode;
    EXPECT_EQ(mode.mode(), EMode::EMode_Default);
    EXPECT_EQ(mode.renderingMode(), Ui::Software);
    EXPECT_EQ(mode.cacheMode(), int(QGraphicsView::CacheNone));
    EXPECT_EQ(mode.viewportUpdateMode(), int(QGraphicsView::MinimalViewportUpdate));
    EXPECT_EQ(mode.viewer(), nullptr);
    EXPECT_TRUE(mode.sceneRect().isNull()) << "the base sets no scene rectangle";
}

TEST(DefaultMode, GradientRunsFromDarkToLightGreyAndCoversTheWholeScene)
{
    Ui::DefaultMode mode;
    mode.setSceneRect(0, 0, 600, 400);
    QImage image(600, 400, QImage::Format_RGB32);
    // Red appears nowhere in a grey gradient, so a corner left unpainted would show at once.
    image.fill(Qt::red);
    QPainter painter(&image);
    mode.render(&painter, QRectF(0, 0, 600, 400), QRectF(0, 0, 600, 400));
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(50, 50, 50)) << "before the start point";
    EXPECT_EQ(image.pixelColor(599, 399), QColor(120, 120, 120)) << "past the end point";
    const QColor middle = image.pixelColor(250, 175);
    EXPECT_GT(middle.red(), 70);
    EXPECT_LT(middle.red(), 100);
}

TEST(DefaultMode, EscapeHidesCommandQQuitsAndEveryOtherKeyIsSwallowed)
{
    // Qt reports the Command key as ControlModifier on macOS. The modifiers have to match exactly:
    // adding Shift or Alt turns the quit into a swallowed key.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool hides;
        bool quits;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true, false},
        {Qt::Key_Q, Qt::ControlModifier, false, true},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, false, false},
        {Qt::Key_Q, Qt::NoModifier, false, false},
        {Qt::Key_A, Qt::NoModifier, false, false},
    };
    for (const auto& c : cases) {
        // Declared before the view, which does not own its scene and has to be destroyed first.
        Ui::DefaultMode mode;
        QGraphicsView view(&mode);
        view.show();
        ASSERT_TRUE(testsupport::windowExposed(&view));
        // The mode only asks to be hidden. Nothing is connected here, so the signal is what gets
        // checked and the window stays up.
        QSignalSpy hides(&mode, &Ui::BaseMode::hideRequested);
        const bool quit = asksTheApplicationToQuit([&] { QTest::keyClick(&view, c.key, c.modifiers); });
        EXPECT_EQ(!hides.isEmpty(), c.hides) << c.key << " " << c.modifiers;
        EXPECT_EQ(quit, c.quits) << c.key << " " << c.modifiers;
    }
}
