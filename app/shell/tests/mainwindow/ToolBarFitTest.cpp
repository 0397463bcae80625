/*
 * Checks how labels are fitted into the toolbar's buttons: the whole bar gets one font size
 * between 11.5 and 9.5 points, and a label too wide even at the smallest is cut and marked with
 * dots. The expected size is worked out here from font metrics, so the checks do not depend on a
 * certain font being installed. The last test looks for the same result on the buttons of a real
 * main window.
 */
#include "mainwindow/MainWindowFixture.h"

#include "shell/mainwindow/ToolBarFit.h"

#include <QAction>
#include <QFontMetrics>
#include <QToolBar>
#include <QToolButton>

namespace mainwindowtest {
namespace {

// In pixels. A label this wide or wider makes the font step down, but at 9.5 points one of exactly
// 47 is still left whole.
constexpr int kLimit = 47;

int widthAt(const QFont& base, double points, const QString& text)
{
    QFont font = base;
    font.setPointSizeF(points);
    return QFontMetrics(font).horizontalAdvance(text);
}

// A word that needs a size between the largest and the smallest one.
QString wordNeedingASmallerSize(const QFont& font)
{
    // Widths depend on the font in use, so a fitting word is searched for. If none is found, the
    // empty result stops the test at its assertion.
    for (const char* word : {"Scanner", "Recognise", "Adjusts", "Exports", "Printer", "Shares", "Shared"}) {
        const QString text = QLatin1String(word);
        if (widthAt(font, 11.5, text) >= kLimit && widthAt(font, 9.5, text) < kLimit)
            return text;
    }
    return QString();
}

TEST(MainWindowToolBarFit, EveryButtonGetsOneSizeAndTheLargestFontAtWhichItsLabelFits)
{
    QToolBar probe;
    const QFont font = probe.font();
    const QString needsSmaller = wordNeedingASmallerSize(font);
    ASSERT_FALSE(needsSmaller.isEmpty());
    const QString tooLong = QStringLiteral("Supercalifragilistic");
    struct Row {
        QStringList labels;
        bool rightToLeft;
    };
    const Row rows[] = {
        {{"Save", "Copy", "Edit", "Share", "Apps"}, false},
        {{"Save", "Copy", needsSmaller, "Share", "Apps"}, false},
        {{"Save", tooLong, "Edit", needsSmaller}, false},
        {{"Save", tooLong, "Edit"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.labels.join(QLatin1Char(' ')).toStdString() + (row.rightToLeft ? " rtl" : ""));
        QToolBar toolBar;
        toolBar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        for (const QString& label : row.labels)
            toolBar.addAction(label)->setIconText(label);
        const double size = shell::fitToolBarButtons(toolBar, row.rightToLeft);

        // The largest size in steps of a tenth from 11.5 down to 9.5 at
        // which every label that is not cut fits.
        double expected = 11.5;
        for (const QString& label : row.labels) {
            double fits = 11.5;
            // From 11.5 to 9.5 there are 20 steps. The tiny margin ends the loop there even if
            // rounding leaves the value a hair above 9.5.
            while (fits > 9.5 + 1e-9 && widthAt(font, fits, label) >= kLimit)
                fits -= 0.1;
            // The label that needs the smallest font decides for the whole bar. One that does not
            // fit even at 9.5 counts as 9.5, so a label that must be cut brings its neighbours
            // down to that size too.
            expected = std::min(expected, std::max(fits, 9.5));
        }
        EXPECT_NEAR(size, expected, 1e-6);
        // QString::number() keeps six significant digits, so a size that rounding has left at
        // 10.8999999 is written as 10.9.
        const QString sheet = QStringLiteral("QToolButton[velmorID=\"actionButton\"]{font-size:%1pt;}")
                                  .arg(QString::number(size));
        for (int i = 0; i < row.labels.size(); ++i) {
            QAction* action = toolBar.actions().at(i);
            auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(action));
            ASSERT_NE(button, nullptr);
            // With equal minimum and maximum sizes a layout can neither stretch nor shrink the
            // button.
            EXPECT_EQ(button->size(), QSize(49, 56));
            EXPECT_EQ(button->minimumSize(), QSize(49, 56));
            EXPECT_EQ(button->maximumSize(), QSize(49, 56));
            EXPECT_EQ(button->styleSheet(), sheet);
            EXPECT_EQ(button->property("velmorID").toString(), QStringLiteral("actionButton"));
            const QString& label = row.labels.at(i);
            if (widthAt(font, 9.5, label) <= kLimit) {
                EXPECT_EQ(action->iconText(), label);
                continue;
            }
            // Cut at its end (its start right to left), marked, and fitting at the smallest size.
            const QString shown = action->iconText();
            EXPECT_LE(widthAt(font, 9.5, shown), kLimit);
            if (row.rightToLeft) {
                EXPECT_TRUE(shown.startsWith(QLatin1String("...")));
                EXPECT_TRUE(label.endsWith(shown.mid(3)));
            } else {
                EXPECT_TRUE(shown.endsWith(QLatin1String("...")));
                EXPECT_TRUE(label.startsWith(shown.chopped(3)));
            }
            // The dots add three characters, so a total below length plus three proves that at
            // least one letter went: of the 20 letters of the long word at most 22 characters may
            // be shown.
            EXPECT_LT(shown.size(), label.size() + 3);
        }
    }
}

TEST(MainWindowToolBarFit, CuttingEndsEvenWhenNothingButTheEllipsisFits)
{
    QFont font;
    font.setPointSizeF(9.5);
    for (const char* label : {"", "W", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}) {
        // With a width of 0 not even the dots fit, yet they are what comes back, for the empty
        // label as well.
        EXPECT_EQ(shell::elideLabel(QLatin1String(label), font, 0, false), QStringLiteral("..."));
        EXPECT_EQ(shell::elideLabel(QLatin1String(label), font, 0, true), QStringLiteral("..."));
    }
}

using MainWindowToolBar = MainWindowFixture;

TEST_F(MainWindowToolBar, TheFiveButtonsShareOneSizeAndOneFontSize)
{
    makeWindow();
    const shell::Ui_MainWindow& ui = window->form();
    QString sheet;
    for (QAction* action : {ui.actionSave, ui.actionCopy, ui.actionEdit, ui.actionShare, ui.actionApps}) {
        auto* button = qobject_cast<QToolButton*>(ui.toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), QSize(49, 56));
        if (sheet.isEmpty())
            sheet = button->styleSheet();
        EXPECT_EQ(button->styleSheet(), sheet);
    }
    // The loop compares the sheets with one another, which five empty ones would pass too, so the
    // content is checked here.
    EXPECT_TRUE(sheet.startsWith(QLatin1String("QToolButton[velmorID=\"actionButton\"]{font-size:")));
    for (QAction* action : {ui.actionCopy, ui.actionShare, ui.actionApps})
        EXPECT_EQ(qobject_cast<QToolButton*>(ui.toolBar->widgetForAction(action))->popupMode(),
            QToolButton::InstantPopup);
}

} // namespace
} // namespace mainwindowtest
