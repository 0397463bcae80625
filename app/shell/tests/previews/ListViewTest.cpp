#include "shell/previews/FileView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

TEST(LanguageList, TakesTheKeyboardFocusWhenShown)
{
    QWidget dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* other = new QLineEdit(&dialog); // first in the focus chain
    auto* list = new shell::ListView(&dialog);
    layout->addWidget(other);
    layout->addWidget(list);
    QStringListModel languages({QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French")});
    list->setModel(&languages);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(list->hasFocus());
}
