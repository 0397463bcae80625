#include "updater/UpdaterDialog.h"

#include "ui_UpdaterDialog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

// Resources of a static library register by hand, outside any namespace.
static void registerDialogResources()
{
    Q_INIT_RESOURCE(UpdaterDialog);
}

namespace updater {

namespace {

QString toolButtonStyle(const QString& normal, const QString& hover)
{
    return QStringLiteral("QToolButton{border-image: url(%1);}").arg(normal)
        + QStringLiteral("QToolButton:hover{border-image: url(%1);}").arg(hover)
        + QStringLiteral("QToolButton:hover:pressed{border-image: url(%1);}").arg(normal);
}

const QString kPlayStyle
    = toolButtonStyle(QStringLiteral(":/images/PlayGrayDark.png"), QStringLiteral(":/images/PlayGray.png"));
const QString kPauseStyle
    = toolButtonStyle(QStringLiteral(":/images/PauseGrayDark.png"), QStringLiteral(":/images/PauseGray.png"));
const QString kStopStyle
    = toolButtonStyle(QStringLiteral(":/images/StopGrayDark.png"), QStringLiteral(":/images/StopGray.png"));

} // namespace

UpdaterDialog::UpdaterDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
    , m_captionOk(tr("Ok"))
    , m_captionCancel(tr("Cancel"))
    , m_captionDownload(tr("Download in background"))
    , m_captionInstall(tr("Install"))
    , m_captionPause(tr("Pause"))
    , m_captionResume(tr("Resume"))
    , m_captionHide(tr("Hide"))
    , m_form(new Ui::Dialog)
    , m_titlePrefix(QStringLiteral("Quillpad"))
{
    registerDialogResources();
    m_form->setupUi(this);
    updateTitle();
    setWindowIcon(QIcon(QStringLiteral(":/images/mouse.ico")));
    setWindowModality(Qt::ApplicationModal);

    m_form->currentNotes->setOpenExternalLinks(true);
    m_form->currentNotes->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    m_form->progress->setValue(0);
    m_form->progress->setRange(0, 100);
    m_form->progress->hide();
    m_form->releaseNotes->hide();
    m_form->releaseNotes->setOpenExternalLinks(true);
    m_form->pauseButton->setFixedSize(16, 16);
    m_form->pauseButton->setStyleSheet(kPlayStyle);
    m_form->pauseButton->hide();
    m_form->stopButton->setFixedSize(16, 16);
    m_form->stopButton->setStyleSheet(kStopStyle);
    m_form->stopButton->hide();

    connect(m_form->okButton, &QPushButton::clicked, this, &UpdaterDialog::okClicked);
    connect(m_form->cancelButton, &QPushButton::clicked, this, &UpdaterDialog::cancelClicked);
    connect(m_form->pauseButton, &QToolButton::clicked, this, &UpdaterDialog::pauseClicked);
    connect(m_form->stopButton, &QToolButton::clicked, this, &UpdaterDialog::stopClicked);
}

UpdaterDialog::~UpdaterDialog()
{
    delete m_form;
}

void UpdaterDialog::okClicked()
{
    const QString caption = m_form->okButton->text();
    if (caption == m_captionDownload)
        emit downloadUpdater();
    else if (caption == m_captionInstall)
        emit installUpdater();
    accept();
    emit dialogClosed();
}

void UpdaterDialog::cancelClicked()
{
    accept();
    emit dialogClosed();
}

void UpdaterDialog::pauseClicked()
{
    if (m_paused) {
        m_form->pauseButton->setStyleSheet(kPauseStyle);
        m_paused = false;
        emit resumeUpdater();
    } else {
        m_form->pauseButton->setStyleSheet(kPlayStyle);
        m_paused = true;
        emit pauseUpdater();
    }
}

void UpdaterDialog::stopClicked()
{
    emit cancelUpdater();
}

void UpdaterDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window while an installation is offered means installing later.
    if (!m_form->okButton->isHidden() && m_form->okButton->text() == m_captionInstall) {
        qDebug() << ": emit installLater()";
        emit installLater();
    }
    emit dialogClosed();
    QDialog::closeEvent(event);
}

void UpdaterDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // In scan mode the main window takes Escape to leave the scan.
    if (m_scanMode)
        emit escapeKeyPressed();
    else
        close();
    event->accept();
}

void UpdaterDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_form->retranslateUi(this);
        event->accept();
        updateTitle();
        return;
    }
    QDialog::changeEvent(event);
}

void UpdaterDialog::updateTitle()
{
    setWindowTitle(m_titlePrefix + QLatin1Char(' ') + tr("Software Update"));
}

void UpdaterDialog::clearText()
{
    m_form->currentNotes->clear();
}

void UpdaterDialog::appendText(const QString& text)
{
    m_form->currentNotes->setText(m_form->currentNotes->text() + text);
}

void UpdaterDialog::setProgress(int value)
{
    m_form->progress->setMinimum(0);
    if (value == -1) {
        m_form->progress->setMaximum(0);
        return;
    }
    m_form->progress->setMaximum(100);
    m_form->progress->setValue(value);
}

void UpdaterDialog::setOkButton(const QString& caption, bool visible)
{
    m_form->okButton->setText(caption);
    m_form->okButton->setVisible(visible);
}

void UpdaterDialog::setCancelButton(const QString& caption, bool visible)
{
    m_form->cancelButton->setText(caption);
    m_form->cancelButton->setVisible(visible);
}

void UpdaterDialog::setProgressVisible(bool progressBar, bool stopButton)
{
    m_form->progress->setVisible(progressBar);
    m_form->stopButton->setVisible(stopButton);
}

void UpdaterDialog::setReleaseNotes(const QString& html, bool visible)
{
    if (!visible) {
        m_form->releaseNotes->hide();
        return;
    }
    m_form->releaseNotes->show();
    m_form->releaseNotes->clear();
    m_form->releaseNotes->setHtml(html);
}

void UpdaterDialog::setTitlePrefix(const QString& title)
{
    m_titlePrefix = title;
    updateTitle();
    setWindowIcon(QIcon(QStringLiteral(":/icon_frame_128x128.png")));
}

void UpdaterDialog::setScanMode(bool inScanMode)
{
    m_scanMode = inScanMode;
}

void UpdaterDialog::centerOnScreen(QWidget* widget)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!widget || !screen)
        return;
    const QRect area = screen->availableGeometry();
    widget->move(area.width() / 2 - widget->width() / 2, area.y() + area.height() / 2 - widget->height() / 2);
}

} // namespace updater
