#pragma once

#include "updater/Updater.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace updater {

class UpdaterDialog;

// Turns the updater's state reports into the update dialog's content (text,
// button captions and visibility, progress, release notes), creates the
// dialog and relays its user actions as signals of its own. GUI thread only.
class UpdaterModel : public QObject {
    Q_OBJECT
public:
    explicit UpdaterModel(QWidget* dialogParent = nullptr);
    ~UpdaterModel() override;

    UpdaterDialog* dialog() const;
    void setWindowTitle(const QString& title);
    void setScanMode(bool inScanMode);

    // The content the last report gave; Undefined before the first.
    Enums::UpdaterState state() const { return Enums::UpdaterState(m_state); }

signals:
    void downloadTriggered();
    void installTriggered();
    void updatePaused();
    void updateResumed();
    void updateCanceled();
    void installLater();
    void dialogClosed();
    void dialogOpened();
    void notifyUser(const QString& message);
    void escapeKeyPressed();

public slots:
    void stateChanged(const updater::StateInfo& newState);
    void showDialog();
    void hideDialog();
    // The parent must not be null; the dialog takes its window flags too.
    void setParentWidget(QWidget* parent);

private:
    void createDialog(QWidget* parent);
    void copyReport(const StateInfo& newState);
    // The notice for the user that the state asks for; empty for none.
    QString showState();
    void appendLine(const QString& line);
    QString sizeSentence() const;
    QString releaseNotes() const;

    int m_state = Enums::Undefined;
    QString m_installedVersion;
    QString m_newVersion;
    QString m_message;
    QString m_releaseNotes;
    qint32 m_totalSize = 0;
    qint32 m_progress = 0;
    // The dialog's parent deletes it; the guard notices when it has.
    QPointer<UpdaterDialog> m_dialog;
    QMutex m_lock;
};

} // namespace updater
