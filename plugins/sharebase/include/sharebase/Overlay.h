#pragma once

#include <QString>
#include <QWidget>

// The cover of a share window while something loads: the window darkened,
// a white message (with a percentage while a page loads) in its middle.
class Overlay : public QWidget {
    Q_OBJECT

public:
    explicit Overlay(QWidget* parent);

    void setMessage(const QString& message) { m_message = message; }
    // -1: no progress shown. Repaints when visible.
    void setProgress(int progress);
    int progress() const { return m_progress; }
    // The text drawn: "<message> <progress>%" while there is a progress.
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    int m_progress = -1;
};
