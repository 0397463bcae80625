/*
 * Shows a dialog whose first focusable widget is a line edit and checks that the list beside it
 * gets the keyboard focus all the same.
 */
#include "shell/previews/FileView.h"

#include "support/ActiveWindow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

TEST(LanguageList, TakesTheKeyboardFocusWhenShown)
{
    QWidget dialog;
    auto* layout = new QHBoxLayout(&dialog);
    // Qt would normally give the focus to this field, so the list can hold it only by claiming it.
    auto* other = new QLineEdit(&dialog); // first in the focus chain
    auto* list = new shell::ListView(&dialog);
    layout->addWidget(other);
    layout->addWidget(list);
    QStringListModel languages(
        {QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French")});
    list->setModel(&languages);
    dialog.show();
    // Activated again if another process's window took the focus meanwhile.
    EXPECT_TRUE(testsupport::eventually(
        [&] { return shelltest::activate(dialog) && list->hasFocus(); }, std::chrono::seconds(60)));
}
