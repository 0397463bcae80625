#pragma once

#include <QByteArray>
#include <QFrame>
#include <QPointer>
#include <QString>

class QTimer;
class Ui_NotificationItem;

namespace shell {

// The small frame that shows a one-off message over the scan preview: an
// icon on the left, a message on the right that may hold links. It hides
// after the given time or when the user clicks it; a click can also be
// forwarded to a signal or slot of another object, so that a message such
// as an update notice leads straight to its action.
//
//     strip.reinitUi(":/images/icon_warning.png");
//     strip.showNotification(tr("Saving successful"), false, 10000);
//     strip.showNotification(text, false, 0, checkAction, SIGNAL(triggered()));
//
// Main thread only.
class NotificationItem : public QFrame {
    Q_OBJECT
public:
    explicit NotificationItem(QWidget* parent = nullptr);
    ~NotificationItem() override;

    // A positive timeout (ms) restarts the hide timer; 0 or less leaves it as
    // it is. A click reaches `signal` (Qt's SIGNAL()/SLOT() string form) of
    // `sender` until the next message.
    void showNotification(const QString& message, bool link, int timeout, const QObject* sender = nullptr,
        const char* signal = nullptr);
    QTimer* hideTimer() const { return m_hideTimer; }
    QString messageText() const;

signals:
    void clicked();

public slots:
    // Shows the pixmap of the file as the icon; a missing file leaves it empty.
    void reinitUi(const QString& iconPath = QStringLiteral(":/images/icon_warning.png"));

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Ui_NotificationItem* m_ui;
    QTimer* m_hideTimer;
    QPointer<const QObject> m_clickReceiver;
    QByteArray m_clickMember;
};

} // namespace shell
