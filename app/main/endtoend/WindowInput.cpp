#include "WindowInput.h"

#include "DialogDriver.h"

#include "testsupport/Eventually.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace endtoend {

using namespace std::chrono_literals;

namespace {

// The folder completion, closed as a user closes it when it pops up.
void closeCompletion(QLineEdit* edit)
{
    EXPECT_TRUE(testsupport::eventually([edit] {
        QCompleter* completer = edit->completer();
        if (completer && completer->popup()->isVisible()) {
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
            return false;
        }
        return true;
    }, 10s));
}

// Types the text into the name field and confirms it with Return once the
// dialog's accept button takes it.
void typeAndConfirm(QFileDialog* dialog, QLineEdit* nameEdit, const QString& text)
{
    dialogdriver::typeInto(nameEdit, text);
    closeCompletion(nameEdit);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            confirm = button;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(testsupport::eventually([&] { return confirm->isEnabled(); }, 10s));
    QTest::keyClick(nameEdit, Qt::Key_Return);
}

} // namespace

void saveInFolder(QFileDialog* dialog, const QString& folder, const QString& name)
{
    ASSERT_NE(dialog, nullptr);
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr) << "Qt's own file dialog";
    const auto inFolder = [&] { return QDir(dialog->directory()).absolutePath() == QDir(folder).absolutePath(); };
    if (!inFolder()) {
        typeAndConfirm(dialog, nameEdit, folder);
        ASSERT_TRUE(testsupport::eventually(inFolder, 10s)) << "the dialog went to the folder";
    }
    typeAndConfirm(dialog, nameEdit, name);
}

// Opens the menu of the menu bar and clicks the action in it, as a user does.
// `beforeClick` runs once the menu is open.
void chooseFromMenu(QMenuBar* bar, QMenu* menu, QAction* action, const std::function<void()>& beforeClick)
{
    ASSERT_TRUE(bar && menu && action);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(testsupport::eventually([menu] { return menu->isVisible(); }, 10s));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_TRUE(action->isEnabled());
    if (beforeClick)
        beforeClick();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

} // namespace endtoend
