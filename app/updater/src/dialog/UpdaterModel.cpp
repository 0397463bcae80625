#include "updater/UpdaterModel.h"

#include "updater/UpdaterDialog.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTextDocumentFragment>
#include <QWidget>

namespace updater {

namespace {

const QString kCdataStart = QStringLiteral("<![CDATA[");
const QString kCdataEnd = QStringLiteral("]]>");

// Error texts can carry what a server said; they are shown as text, never
// as markup, so that no server can place links or pictures in the dialog.
QString asPlainText(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Release notes come with the offer, before any file of it was verified:
// until then they are shown as their text alone, without links or pictures.
QString asUnverifiedNotes(const QString& html)
{
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    text.remove(QChar::ObjectReplacementCharacter); // where a picture stood
    return asPlainText(text);
}

} // namespace

UpdaterModel::UpdaterModel(QWidget* dialogParent)
{
    createDialog(dialogParent);
    showState();
}

UpdaterModel::~UpdaterModel()
{
    // The dialog belongs to its parent widget; one without a parent goes with the model.
    if (m_dialog && !m_dialog->parent())
        delete m_dialog;
}

UpdaterDialog* UpdaterModel::dialog() const
{
    return m_dialog;
}

void UpdaterModel::createDialog(QWidget* parent)
{
    if (m_dialog) {
        m_dialog->disconnect();
        m_dialog->deleteLater();
    }
    m_dialog = new UpdaterDialog(parent);
    connect(m_dialog, &UpdaterDialog::downloadUpdater, this, &UpdaterModel::downloadTriggered);
    connect(m_dialog, &UpdaterDialog::installUpdater, this, &UpdaterModel::installTriggered);
    connect(m_dialog, &UpdaterDialog::pauseUpdater, this, &UpdaterModel::updatePaused);
    connect(m_dialog, &UpdaterDialog::resumeUpdater, this, &UpdaterModel::updateResumed);
    connect(m_dialog, &UpdaterDialog::cancelUpdater, this, &UpdaterModel::updateCanceled);
    connect(m_dialog, &UpdaterDialog::installLater, this, &UpdaterModel::installLater);
    connect(m_dialog, &UpdaterDialog::dialogClosed, this, &UpdaterModel::dialogClosed);
    connect(m_dialog, &UpdaterDialog::escapeKeyPressed, this, &UpdaterModel::escapeKeyPressed);
}

void UpdaterModel::setWindowTitle(const QString& title)
{
    m_dialog->setTitlePrefix(title);
}

void UpdaterModel::setScanMode(bool inScanMode)
{
    m_dialog->setScanMode(inScanMode);
}

void UpdaterModel::showDialog()
{
    m_dialog->show();
}

void UpdaterModel::hideDialog()
{
    m_dialog->hide();
}

void UpdaterModel::setParentWidget(QWidget* parent)
{
    Q_ASSERT(parent);
    if (!parent)
        return;
    // A new parent hides a widget: a question the dialog shows stays on the screen.
    const bool shown = m_dialog->isVisible();
    m_dialog->setParent(parent, parent->windowFlags());
    if (shown)
        m_dialog->show();
}

void UpdaterModel::stateChanged(const StateInfo& newState)
{
    QString notice;
    {
        QMutexLocker locker(&m_lock);
        copyReport(newState);
        notice = showState();
    }
    // Told after the lock is free, so that a receiver may report again.
    if (!notice.isEmpty())
        emit notifyUser(notice);
}

void UpdaterModel::copyReport(const StateInfo& newState)
{
    m_state = newState.state;
    m_installedVersion = newState.installedVersion;
    m_newVersion = newState.newVersion;
    m_message = newState.message;
    m_releaseNotes = newState.releaseNotes;
    m_totalSize = newState.totalSize;
    m_progress = newState.progress;
}

void UpdaterModel::appendLine(const QString& line)
{
    m_dialog->appendText(QStringLiteral("<br>") + line + QStringLiteral("<br>"));
}

QString UpdaterModel::sizeSentence() const
{
    return tr("Total size: %1 MB").arg(m_totalSize);
}

QString UpdaterModel::releaseNotes() const
{
    QString notes = m_releaseNotes;
    notes.remove(kCdataStart);
    notes.remove(kCdataEnd);
    return notes;
}

QString UpdaterModel::showState()
{
    QString notice;
    UpdaterDialog& d = *m_dialog;
    switch (m_state) {
    case Enums::CheckingForUpdate:
        d.clearText();
        appendLine(tr("Checking for updates..."));
        d.setOkButton(d.captionOk(), false);
        d.setCancelButton(d.captionCancel(), false);
        d.setProgressVisible(true, false);
        d.setProgress(-1);
        d.setReleaseNotes(QString(), false);
        break;
    case Enums::Error:
        d.clearText();
        appendLine(asPlainText(m_message));
        d.setOkButton(d.captionOk(), true);
        d.setCancelButton(d.captionCancel(), false);
        d.setProgressVisible(false, false);
        d.setReleaseNotes(QString(), false);
        break;
    case Enums::UpToDate:
        d.clearText();
        appendLine(tr("You're up-to-date!"));
        d.setOkButton(d.captionOk(), true);
        d.setCancelButton(d.captionCancel(), false);
        d.setProgressVisible(false, false);
        d.setReleaseNotes(QString(), false);
        break;
    case Enums::UpdateAvailableForDownload:
        d.clearText();
        appendLine(tr("New version available!") + QLatin1Char(' ') + sizeSentence());
        d.setOkButton(d.captionDownload(), true);
        d.setCancelButton(QString(), false);
        d.setProgressVisible(false, false);
        d.setReleaseNotes(QStringLiteral("<br>") + asUnverifiedNotes(releaseNotes()), true);
        break;
    case Enums::Downloading:
        d.clearText();
        appendLine(tr("Downloading new version.") + QLatin1Char(' ') + sizeSentence());
        d.setOkButton(d.captionHide(), false);
        d.setCancelButton(d.captionCancel(), false);
        d.setProgressVisible(true, true);
        d.setProgress(m_progress);
        d.setReleaseNotes(QString(), false);
        break;
    case Enums::DownloadPaused:
        d.clearText();
        appendLine(tr("Download paused. ") + sizeSentence() + QLatin1Char(' ')
            + tr("Select Resume to continue downloading from where you left off."));
        d.setOkButton(d.captionResume(), false);
        d.setCancelButton(d.captionHide(), false);
        d.setProgressVisible(true, true);
        d.setProgress(m_progress);
        d.setReleaseNotes(QString(), false);
        break;
    case Enums::UpdateReadyToInstall:
        d.clearText();
        appendLine(tr("New version downloaded!"));
        d.setOkButton(d.captionInstall(), true);
        d.setCancelButton(QString(), false);
        d.setProgressVisible(false, false);
        d.setReleaseNotes(tr("Release Notes:") + QStringLiteral("<br><br>") + releaseNotes(), true);
        break;
    case Enums::Installing:
        d.clearText();
        appendLine(tr("Installing new software..."));
        d.setOkButton(d.captionOk(), false);
        d.setCancelButton(d.captionCancel(), false);
        d.setProgressVisible(true, false);
        d.setProgress(m_progress);
        d.setReleaseNotes(QString(), false);
        break;
    case Enums::RestartNecessary: {
        const QString text = tr("New update downloaded.") + tr(" Please restart to install.");
        d.clearText();
        appendLine(text);
        d.setOkButton(d.captionOk(), true);
        d.setCancelButton(d.captionCancel(), false);
        d.setProgressVisible(false, false);
        d.setReleaseNotes(QString(), false);
        notice = text;
        break;
    }
    default:
        // Start, ShuttingDown, Undefined and unknown values keep the content.
        break;
    }
    UpdaterDialog::centerOnScreen(&d);
    d.adjustSize();
    UpdaterDialog::centerOnScreen(&d);
    return notice;
}

} // namespace updater
