/*
 * Checks the message box from outside: its buttons, text, modality and icon, and the number exec()
 * gives back for different answers. The result cases go through answer(), which queues an action
 * and then blocks in exec() until that action ends the box. The actions are built from click(),
 * pressEscape() or a plain close(). The button lookups read the live box, so they depend on the
 * captions it shows.
 */
#include "veneer/messagebox/VMessageBox.h"
#include "../SkinResources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

namespace {

// In sorted order: the button box lays buttons out by role and platform; the
// order of adding shows in the results of exec().
QStringList buttonTexts(const VMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

QAbstractButton* buttonWithText(const VMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Runs the box modally and answers it once its event loop runs.
int answer(VMessageBox& box, const std::function<void(VMessageBox&)>& action)
{
    // Queued before exec() because exec() blocks: the zero timer fires once the box's own event
    // loop runs. The action has to end the box, or exec() does not return. With the box as context
    // object, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, &box, [&box, action] { action(box); });
    return box.exec();
}

void click(VMessageBox& box, const char* text)
{
    QAbstractButton* button = buttonWithText(box, QString::fromLatin1(text));
    // A fatal assertion leaves only this helper, which is enough to keep the null pointer from
    // being used below.
    ASSERT_NE(button, nullptr) << text;
    button->click();
}

void pressEscape(VMessageBox& box)
{
    // Sent straight to the box and handled before sendEvent() returns, so the result does not
    // depend on which window has the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &escape);
}

} // namespace

TEST(VMessageBox, EachSetHasItsButtons)
{
    // The set is kept as an int so that 0 and 7, which are none of the three named sets, can be
    // cast too; both must give a box without buttons. The expected captions stand in sorted order,
    // as buttonTexts() returns them.
    const struct {
        int set;
        QStringList texts;
    } cases[] = {
        {VMessageBox::EButt_Ok, {"OK"}},
        {VMessageBox::EButt_CancelOk, {"Cancel", "OK"}},
        {VMessageBox::EButt_NoYes, {"No", "Yes"}},
        {0, {}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        VMessageBox box(nullptr, static_cast<VMessageBox::EButt>(c.set));
        EXPECT_EQ(buttonTexts(box), c.texts);
        EXPECT_TRUE(box.text().isEmpty());
    }
}

TEST(VMessageBox, TheTextIsShownTheTitleIsNotAndTheBoxIsApplicationModal)
{
    VMessageBox box(nullptr, QStringLiteral("Warning"), QStringLiteral("Do you really want to go on?"),
        VMessageBox::EButt_NoYes);
    EXPECT_EQ(box.text(), QStringLiteral("Do you really want to go on?"));
    EXPECT_TRUE(box.windowTitle().isEmpty());
    EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(box.iconPixmap().isNull()); // no skin supplies the frame icon
}

TEST(VMessageBox, TheAcceptingAnswerIsNonZero)
{
    const auto close = [](VMessageBox& box) { box.close(); };
    // The same caption can give different results: "OK" returns 1 beside "Cancel" but 0 when it is
    // the sole button, so a 0 from a one-button box does not mean refusal.
    const struct {
        VMessageBox::EButt set;
        std::function<void(VMessageBox&)> action;
        const char* what;
        int result;
    } cases[] = {
        {VMessageBox::EButt_CancelOk, [](VMessageBox& box) { click(box, "OK"); }, "OK", 1},
        {VMessageBox::EButt_CancelOk, [](VMessageBox& box) { click(box, "Cancel"); }, "Cancel", 0},
        {VMessageBox::EButt_CancelOk, pressEscape, "Esc", 0},
        {VMessageBox::EButt_CancelOk, close, "close", 0},
        {VMessageBox::EButt_NoYes, [](VMessageBox& box) { click(box, "Yes"); }, "Yes", 1},
        {VMessageBox::EButt_NoYes, [](VMessageBox& box) { click(box, "No"); }, "No", 0},
        {VMessageBox::EButt_NoYes, pressEscape, "Esc", 0},
        {VMessageBox::EButt_Ok, [](VMessageBox& box) { click(box, "OK"); }, "OK", 0},
        {VMessageBox::EButt_Ok, pressEscape, "Esc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + " " + c.what);
        VMessageBox box(nullptr, QString(), QStringLiteral("Question"), c.set);
        EXPECT_EQ(answer(box, c.action), c.result);
    }
}

TEST(VMessageBox, TheFrameIconComesFromTheSkin)
{
    // Made before the box, since the icon has to be available when the box is constructed.
    SkinResources skin({QStringLiteral("icon_frame_48x48.png")});
    VMessageBox box(nullptr, VMessageBox::EButt_Ok);
    EXPECT_FALSE(box.iconPixmap().isNull());
}
