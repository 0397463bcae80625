/*
 * Checks how button captions are made to fit: first by shrinking the font over a list of texts,
 * then by cutting a caption on a real QPushButton and moving the full text to the tooltip. Both
 * measure with QFontMetrics, so the fixture lets a test run only when a widget application is
 * available.
 */
#include "services/text/ButtonText.h"
#include "testsupport/TestMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>

namespace {

class ButtonText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp() keeps the test body from running, so no QPushButton is built without a
        // QApplication.
        if (!testsupport::application<QApplication>())
            GTEST_SKIP() << "needs a widget application; run this test on its own";
    }
};

} // namespace

TEST_F(ButtonText, ComputeOptimalFontShrinksOncePerTooWideTextAndPass)
{
    struct Case {
        const char* name;
        QStringList texts;
        int width;
        int start;
        int minimum;
        int expected;
    };
    // The minimum is tested between passes, not within one. From 11 with minimum 10, three texts
    // that are too wide take off one pixel each in the same pass: 10, 9, 8. A single text goes 13,
    // 12, 11, 10 and stops. From 2 with minimum 0 the size stays at 1.
    const Case cases[] = {
        {"fits at the start size", {"OK"}, 1000, 13, 10, 13},
        {"never fits: stops at the minimum", {"Save"}, 1, 13, 10, 10},
        {"three too wide in the last pass go below the minimum", {"Save", "Print", "Share"}, 1, 11, 10, 8},
        {"never below one pixel", {"a", "b", "c", "d"}, 1, 2, 0, 1},
        {"no texts", {}, 1, 12, 10, 12},
    };
    for (const Case& c : cases) {
        const QFont font = Utilities::computeOptimalFont(c.texts, c.width, c.start, c.minimum);
        EXPECT_EQ(font.pixelSize(), c.expected) << c.name;
    }

    // A caption that fits only once smaller ends at the first size where it fits.
    const QString caption = QStringLiteral("Copy to clipboard");
    QFont probe = QGuiApplication::font();
    probe.setPixelSize(11);
    // One pixel more than the caption needs at size 11, because a text fits only when it is
    // narrower than the width, not equal to it.
    const int width = QFontMetrics(probe).boundingRect(caption).width() + 1;
    const QFont fitted = Utilities::computeOptimalFont({caption}, width, 13, 10);
    EXPECT_LE(fitted.pixelSize(), 12);
    EXPECT_GE(fitted.pixelSize(), 10);
    EXPECT_LT(QFontMetrics(fitted).boundingRect(caption).width(), width);
}

TEST_F(ButtonText, ElidesAtTheEndTheReadingDirectionLeavesForLast)
{
    const int margin = 14;
    const QString caption = QStringLiteral("Send to a very long destination name");
    QPushButton button;
    const QFontMetrics metrics(button.font());
    const int textWidth = metrics.horizontalAdvance(caption);

    struct Case {
        const char* name;
        const char* locale;
        int width;
        bool elided;
        bool tooltip;
    };
    // The room for text is the width less the margin and 8. With a caption of 200 pixels the
    // second row makes the button 222 wide, leaving exactly 200: nothing is cut, yet the tooltip
    // is already set.
    const Case cases[] = {
        {"fits", "en_US", textWidth + margin + 8 + 20, false, false},
        {"exactly as wide as the room", "en_US", textWidth + margin + 8, false, true},
        {"too wide, left to right", "en_US", textWidth / 2 + margin + 8, true, true},
        {"too wide, right to left", "ar_SA", textWidth / 2 + margin + 8, true, true},
    };
    for (const Case& c : cases) {
        // The previous row may have cut the text, so it is set afresh. The stale tooltip shows
        // that a caption that fits clears it.
        button.setText(caption);
        button.setToolTip(QStringLiteral("stale"));
        button.resize(c.width, 30);
        Utilities::elideButtonTextIfNeeded(&button, c.locale, margin);
        EXPECT_EQ(button.text() != caption, c.elided) << c.name;
        EXPECT_EQ(button.toolTip(), c.tooltip ? caption : QString()) << c.name;
        if (c.elided) {
            const QChar ellipsis(0x2026);
            const bool rightToLeft = QLatin1String(c.locale) == QLatin1String("ar_SA");
            EXPECT_TRUE(rightToLeft ? button.text().startsWith(ellipsis) : button.text().endsWith(ellipsis))
                << c.name << ": " << button.text().toStdString();
            EXPECT_LE(metrics.horizontalAdvance(button.text()), c.width - margin - 8) << c.name;
        }
    }
}
