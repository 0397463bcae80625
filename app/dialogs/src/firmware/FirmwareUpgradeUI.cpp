/*
 * The window shown during a firmware update: a text and a progress bar without a frame, kept on
 * top and blocking the rest of the application. Closing it is what reports the outcome:
 * closeEvent() reads m_success, puts up the matching message and waits for its button before the
 * window goes. The outcome must therefore be set before close().
 */
#include "dialogs/FirmwareUpgradeUI.h"

#include "ui_FirmwareUpgradeUI.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

namespace dialogs {

// The parent lends nothing but its width. The window is top-level and not the parent's child, so
// it is not destroyed along with it.
FirmwareUpgradeUI::FirmwareUpgradeUI(QWidget* parentWidget)
    : QWidget(nullptr)
    , m_ui(std::make_unique<Ui_FirmwareUpgradeUI>())
{
    m_ui->setupUi(this);
    m_ui->message->setText(
        QObject::tr("The firmware of your Quillpad is being updated.\nThis might take a few "
                    "minutes, please do not press any button."));
    const int width = parentWidget ? parentWidget->width() : kDefaultWidth;
    setMinimumWidth(width);
    setMaximumWidth(width);
    m_ui->progress->setValue(0);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
}

FirmwareUpgradeUI::~FirmwareUpgradeUI() = default;

QProgressBar* FirmwareUpgradeUI::progressBar() const
{
    return m_ui->progress;
}

void FirmwareUpgradeUI::closeEvent(QCloseEvent* event)
{
    auto* message = new QMessageBox(this);
    message->setFocusPolicy(Qt::StrongFocus);
    if (m_success) {
        message->setWindowTitle(QObject::tr("Firmware Update Successful"));
        message->setText(QStringLiteral("<p align='center'> ")
            + QObject::tr("Please turn on your Quillpad then press \"Finish\".") + QStringLiteral("</p>"));
        message->addButton(QObject::tr("Finish"), QMessageBox::AcceptRole);
    } else {
        message->setWindowTitle(QObject::tr("Firmware Update Failed"));
        message->setText(QStringLiteral("<p align='center'> ")
            + QObject::tr("The firmware of your Quillpad could not be updated.") + QStringLiteral("<br>")
            + QObject::tr(
                "Please turn your Quillpad off and on again. Make sure it has enough battery then press "
                "\"Retry\"")
            + QStringLiteral("<br></p>"));
        message->addButton(QObject::tr("Retry"), QMessageBox::AcceptRole);
    }
    m_message = message;
    message->exec();
    m_message = nullptr;
    // Accepted after either message: Retry closes the window as well and starts no update from
    // here.
    event->accept();
}

} // namespace dialogs
