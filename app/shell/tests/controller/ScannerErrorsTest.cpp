/*
 * Checks what shell::ScannerErrors does with an error code: it cancels an open edit view, removes
 * the waiting cursor and keeps a text for the user. Each code goes in through handle(), and the
 * effects are read from the fake viewer's calls, the application's override cursor and
 * lastMessage(). An error raised while another is being handled is put off until the event loop
 * runs.
 */
#include "controller/ScannerErrors.h"
#include "controller/FakeViewer.h"

#include "scans/store/ScanManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

using controllertest::Calls;
using controllertest::FakeViewer;

ScanManager& store()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

// The texts carry the skin's product name; an edit view is only cancelled
// while the viewer shows; the cursors come back for every real error.
TEST(ScannerErrorsTest, EachErrorGivesTheInterfaceBackAndKeepsItsText)
{
    Calls calls;
    // The handler refers to this pointer and does not own a viewer, so it sees each one the loop
    // puts in, or none at all.
    std::unique_ptr<shell::Viewer> viewer;
    shell::ScannerErrors errors(viewer, store(), [] { return QStringLiteral("Scanpad"); });
    // 5002 stands between the two 2007 cases so that the text differs each time; the same code
    // twice in a row would look like no change.
    const struct {
        bool withViewer;
        bool visible;
        int code;
        Calls expected;
        bool messageChanges;
    } cases[] = {
        {false, false, 2007, {}, true},
        {true, false, 5002, {}, true},
        {true, true, 2007, {"edit.closeWithCancel"}, true},
        {true, true, 3002, {"edit.closeWithCancel"}, false}, // not reported to the user
        {true, true, 0, {}, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        viewer.reset();
        if (c.withViewer) {
            auto fake = std::make_unique<FakeViewer>(calls);
            fake->visible = c.visible;
            fake->edit.active = true;
            viewer = std::move(fake);
        }
        // Code 0 is not an error and must leave the text as it was.
        errors.handle(0); // nothing
        const QString before = errors.lastMessage();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        errors.handle(c.code);
        EXPECT_EQ(calls, c.expected) << c.code;
        EXPECT_EQ(errors.lastMessage() != before, c.messageChanges) << c.code;
        EXPECT_EQ(QGuiApplication::overrideCursor() == nullptr, c.code != 0) << c.code;
        // The case with code 0 keeps its cursor, which would otherwise still be set for later
        // tests.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // Still the text of 2007, as the codes after it in the table changed nothing.
    EXPECT_TRUE(errors.lastMessage().startsWith(QStringLiteral("There might be a conflict")));
}

TEST(ScannerErrorsTest, AnErrorWhileTheEditViewClosesComesAfterTheFirst)
{
    Calls calls;
    auto fake = std::make_unique<FakeViewer>(calls);
    FakeViewer* view = fake.get();
    std::unique_ptr<shell::Viewer> viewer = std::move(fake);
    shell::ScannerErrors errors(viewer, store(), [] { return QStringLiteral("Scanpad"); });
    view->visible = true;
    view->edit.active = true;
    // Runs inside the first handle() call, so the second error arrives while the first is still
    // being dealt with.
    view->edit.onClose = [&](int) {
        view->edit.active = false;
        errors.handle(3000);
    };
    errors.handle(2007);
    // The first error's text stands; the second is shown only after events have been processed.
    EXPECT_TRUE(errors.lastMessage().startsWith(QStringLiteral("There might be a conflict")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(errors.lastMessage().startsWith(QStringLiteral("There seems to be invalid data")));
}

} // namespace
