#include "DialogDriver.h"

#include "testsupport/Eventually.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace dialogdriver {

namespace {

// A widget as a failure's message names it.
std::string describe(const QWidget* widget)
{
    if (widget == nullptr)
        return "none";
    return std::string(widget->metaObject()->className()) + " \"" + widget->objectName().toStdString()
        + "\" \"" + widget->windowTitle().toStdString() + "\"";
}

} // namespace

void whenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& user)
{
    QTimer::singleShot(0, [find, user] {
        QWidget* widget = nullptr;
        const bool shown = testsupport::eventually([&] {
            widget = find();
            return widget != nullptr && widget->isVisible();
        });
        EXPECT_TRUE(shown) << "the dialog never appeared; active window: "
                           << describe(QApplication::activeWindow())
                           << ", modal: " << describe(QApplication::activeModalWidget())
                           << ", popup: " << describe(QApplication::activePopupWidget());
        if (!shown)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        user(widget);
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
}

namespace {

void replaceByTyping(QWidget* lineEdit, const QString& text)
{
    lineEdit->setFocus();
    QTest::keyClick(lineEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, text);
}

void closeCompletionList(QLineEdit* edit)
{
    if (QCompleter* completer = edit->completer(); completer != nullptr && completer->popup()->isVisible())
        QTest::keyClick(completer->popup(), Qt::Key_Escape);
}

// What a dialog that would not close shows, for the failure's message.
QString openDialogState(QFileDialog* dialog, QLineEdit* nameEdit)
{
    QStringList state{QStringLiteral("name field \"%1\"").arg(nameEdit->text()),
        QStringLiteral("folder %1").arg(dialog->directory().absolutePath()),
        QStringLiteral("selected %1").arg(dialog->selectedFiles().join(QLatin1Char(',')))};
    if (QCompleter* completer = nameEdit->completer();
        completer != nullptr && completer->popup()->isVisible())
        state << QStringLiteral("completion list open");
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible())
            state << QStringLiteral("message \"%1\"").arg(box->text());
    if (QWidget* focus = QApplication::focusWidget())
        state << QStringLiteral("focus on %1 %2")
                     .arg(QString::fromLatin1(focus->metaObject()->className()), focus->objectName());
    return state.join(QStringLiteral("; "));
}

} // namespace

void typeInto(QWidget* lineEdit, const QString& text)
{
    if (lineEdit == nullptr) {
        ADD_FAILURE() << "no line edit";
        return;
    }
    replaceByTyping(lineEdit, text);
    if (auto* edit = qobject_cast<QLineEdit*>(lineEdit)) {
        EXPECT_EQ(edit->text(), text);
    }
}

void saveAs(QFileDialog* dialog, const QString& path, const std::function<void()>& beforeReturn)
{
    ASSERT_NE(dialog, nullptr);
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr) << "Qt's own file dialog";
    // The completion list opens under the name field and puts the entry under
    // the pointer into the field, so the pointer rests where the list never
    // opens. Should the list still overwrite the typed path, the user types it
    // again, as one would.
    QCursor::setPos(dialog->mapToGlobal(QPoint(2, 2)));
    // Keys reach the field as typed only once the dialog is the active window
    // and the field has the focus. Without the focus, the dialog also turns
    // each keystroke into a selection of its list, whose names then replace
    // the field's text (under load the dialog becomes active late).
    dialog->activateWindow();
    EXPECT_TRUE(testsupport::windowActive(dialog, std::chrono::seconds(15)))
        << "the file dialog never became the active window";
    nameEdit->setFocus();
    if (testsupport::detail::activatesWindows()) {
        EXPECT_TRUE(testsupport::eventually([&] { return nameEdit->hasFocus(); }))
            << "the name field never had the focus";
    }
    for (int attempt = 0; attempt < 3 && nameEdit->text() != path; ++attempt) {
        replaceByTyping(nameEdit, path);
        closeCompletionList(nameEdit);
    }
    // Under load the dialog can still go into a folder of the path while it
    // is typed and keep only the rest in the field; what is tested lies
    // behind the dialog, so the path then goes in as a paste would put it.
    if (nameEdit->text() != path) {
        nameEdit->setText(path);
        closeCompletionList(nameEdit);
    }
    EXPECT_EQ(nameEdit->text(), path);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            confirm = button;
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(testsupport::eventually([&] { return confirm->isEnabled(); }, std::chrono::seconds(10)));
    for (int attempt = 0; attempt < 3 && dialog->isVisible(); ++attempt) {
        closeCompletionList(nameEdit);
        if (beforeReturn)
            beforeReturn();
        QTest::keyClick(nameEdit, Qt::Key_Return);
        // Accepting reads the folder the path names, which under load takes
        // seconds; Return goes again only when the dialog is still open after
        // that, as when the completion list took the key.
        testsupport::eventually([&] { return !dialog->isVisible(); }, std::chrono::seconds(15));
    }
    if (dialog->isVisible())
        ADD_FAILURE() << "Return left the dialog open: " << openDialogState(dialog, nameEdit).toStdString();
}

bool clickButton(QWidget* parent, const QString& text)
{
    for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->isEnabled() && button->text().remove(QLatin1Char('&')) == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

QWidget* messageBoxOf(QWidget* parent)
{
    for (QMessageBox* box : parent->findChildren<QMessageBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

void savePicture(QWidget* widget, const char* suite, const char* name)
{
    const auto path = testsupport::testOutputFolder(suite) / name;
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string()))) << path;
}

} // namespace dialogdriver
