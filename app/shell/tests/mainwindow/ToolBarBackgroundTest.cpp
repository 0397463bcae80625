#include "mainwindow/MainWindowFixture.h"
#include "testsupport/Windows.h"

#include <QImage>
#include <QTest>

namespace mainwindowtest {
namespace {

using ToolBarBackground = MainWindowFixture;

// A main window widened beyond the toolbar's picture keeps the toolbar's
// background across its whole width: the left end looks like the right.
TEST_F(ToolBarBackground, AWidenedWindowsToolbarIsShadedAcrossItsWholeWidth)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    auto* bar = window->findChild<shell::MainWindowToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (const int width : {340, 900}) {
        SCOPED_TRACE(width);
        window->resize(width, window->height());
        ASSERT_TRUE(testsupport::eventually([&] { return window->width() == width; }));
        const QImage shot = bar->grab().toImage();
        const auto picture = testsupport::testOutputFolder("ToolBarBackground")
            / ("toolbar-" + std::to_string(width) + ".png");
        window->grab().save(QString::fromStdString(picture.string()));
        const QRect area = bar->contentsRect();
        // Between the buttons' labels and the bar's lower edge.
        const int y = area.top() + area.height() / 2;
        EXPECT_EQ(shot.pixelColor(area.left() + 1, y), shot.pixelColor(area.right() - 1, y))
            << "the left end differs from the right at bar width " << area.width();
    }
}

} // namespace
} // namespace mainwindowtest
