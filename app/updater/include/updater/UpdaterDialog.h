#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class Dialog;
}

namespace updater {

// The software-update window. Its content is set entirely by the update
// dialog model; the dialog turns clicks and keys into signals. Accepting
// or closing only hides it, and it keeps its content until shown again.
class UpdaterDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdaterDialog(QWidget* parent = nullptr);
    ~UpdaterDialog() override;

    void clearText();
    void appendText(const QString& text);
    // -1: a busy bar; otherwise the percentage on a 0 to 100 bar.
    void setProgress(int value);
    void setOkButton(const QString& caption, bool visible);
    void setCancelButton(const QString& caption, bool visible);
    void setProgressVisible(bool progressBar, bool stopButton);
    void setReleaseNotes(const QString& html, bool visible);
    void setTitlePrefix(const QString& title);
    void setScanMode(bool inScanMode);

    const QString& captionOk() const { return m_captionOk; }
    const QString& captionCancel() const { return m_captionCancel; }
    const QString& captionDownload() const { return m_captionDownload; }
    const QString& captionInstall() const { return m_captionInstall; }
    const QString& captionPause() const { return m_captionPause; }
    const QString& captionResume() const { return m_captionResume; }
    const QString& captionHide() const { return m_captionHide; }

    // Places the window in the middle of the main screen's free area.
    static void centerOnScreen(QWidget* widget);

signals:
    void downloadUpdater();
    void installUpdater();
    void cancelUpdater();
    void pauseUpdater();
    void resumeUpdater();
    void installLater();
    void dialogClosed();
    void escapeKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void okClicked();
    void cancelClicked();
    void pauseClicked();
    void stopClicked();

private:
    void updateTitle();

    QString m_captionOk;
    QString m_captionCancel;
    QString m_captionDownload;
    QString m_captionInstall;
    QString m_captionPause;
    QString m_captionResume;
    QString m_captionHide;
    Ui::Dialog* m_form;
    bool m_paused = false;
    QString m_titlePrefix;
    bool m_scanMode = false;
};

} // namespace updater
