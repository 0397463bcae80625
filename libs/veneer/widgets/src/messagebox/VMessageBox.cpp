#include "veneer/messagebox/VMessageBox.h"

#include <QPixmap>

namespace {

// A resource of the skin pack; without it the box shows no icon.
const QString kFrameIcon = QStringLiteral(":/icon_frame_48x48.png");

} // namespace

VMessageBox::VMessageBox(QWidget* parent, EButt buttons, bool /*unused*/)
    : QMessageBox(parent)
    , m_buttons(buttons)
{
    extendUi(QString(), QString());
}

VMessageBox::VMessageBox(
    QWidget* parent, const QString& title, const QString& text, EButt buttons, bool /*unused*/)
    : QMessageBox(parent)
    , m_buttons(buttons)
{
    extendUi(title, text);
}

VMessageBox::~VMessageBox() = default;

void VMessageBox::extendUi(const QString& /*title*/, const QString& text)
{
    setText(text);
    setIconPixmap(QPixmap(kFrameIcon));
    adjustButtons();
    setWindowModality(Qt::ApplicationModal);
}

void VMessageBox::adjustButtons()
{
    switch (m_buttons) {
    case EButt_NoYes:
        addButton(tr("No"), QMessageBox::RejectRole);
        addButton(tr("Yes"), QMessageBox::AcceptRole);
        break;
    case EButt_CancelOk:
        addButton(tr("Cancel"), QMessageBox::RejectRole);
        addButton(tr("OK"), QMessageBox::AcceptRole);
        break;
    case EButt_Ok:
        addButton(tr("OK"), QMessageBox::AcceptRole);
        break;
    default:
        // No set of our own: the standard box adds its "OK" when shown.
        break;
    }
}
