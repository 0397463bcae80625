/*
 * Shows a scanner error with a fixed message and the detail text handed to setInfoText(). Both
 * connected buttons close it; the FAQ button first sets a flag, so the choice can still be told
 * once the dialog has closed.
 */
#include "dialogs/DialogCoreException.h"

#include "ui_DialogCoreException.h"

namespace dialogs {

DialogCoreException::DialogCoreException(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_DialogCoreException>())
{
    m_ui->setupUi(this);
    setWindowTitle(tr("An error occurred."));
    m_ui->labelMessage->setText(tr("Something went wrong while using the scanner:"));
    adjustSize();
    connect(m_ui->pushButtonOk, &QPushButton::clicked, this, &DialogCoreException::on_pushButtonOk_clicked);
    connect(m_ui->sendFAQ, &QPushButton::clicked, this, &DialogCoreException::on_pushButtonFAQ_clicked);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

DialogCoreException::~DialogCoreException() = default;

void DialogCoreException::setInfoText(const QString& text)
{
    m_ui->labelInfo->setText(text);
    // Fitted again, since the new text can need more room than the constructor settled on.
    adjustSize();
}

void DialogCoreException::on_pushButtonOk_clicked()
{
    close();
}

void DialogCoreException::on_sendFeedback_clicked()
{
    m_feedbackRequested = true;
    close();
}

void DialogCoreException::on_pushButtonFAQ_clicked()
{
    m_faqRequested = true;
    close();
}

} // namespace dialogs
