#include "WindowInput.h"

#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace endtoend {

using namespace std::chrono_literals;

// Opens the menu of the menu bar and clicks the action in it, as a user does.
// `beforeClick` runs once the menu is open.
void chooseFromMenu(QMenuBar* bar, QMenu* menu, QAction* action, const std::function<void()>& beforeClick)
{
    ASSERT_TRUE(bar && menu && action);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(testsupport::eventually([menu] { return menu->isVisible(); }, 10s));
    ASSERT_TRUE(testsupport::windowExposed(menu));
    ASSERT_TRUE(action->isEnabled());
    if (beforeClick)
        beforeClick();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

} // namespace endtoend
