/*
 * Shows a short message with an icon, hides it after a timeout or a left click, and reports the
 * click to one receiver at a time. showNotification fills the label, starts the single-shot timer
 * and swaps the receiver of clicked(); mousePressEvent ends the display early.
 */
#include "shell/previews/NotificationItem.h"

#include "previews/PreviewResources.h"

#include "NotificationItemForm.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace shell {

NotificationItem::NotificationItem(QWidget* parent)
    : QFrame(parent)
    , m_ui(new Ui_NotificationItem)
    , m_hideTimer(new QTimer(this))
{
    // Must come before reinitUi, so that an icon path into these resources can be found.
    initPreviewResources();
    m_ui->setupUi(this);
    reinitUi();
    m_ui->message->setProperty("velmorID", QStringLiteral("notificationMessage"));
    setProperty("velmorID", QStringLiteral("notificationItem"));
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

NotificationItem::~NotificationItem()
{
    delete m_ui;
}

void NotificationItem::showNotification(
    const QString& message, bool link, int timeout, const QObject* sender, const char* signal)
{
    m_ui->message->setOpenExternalLinks(link);
    // Without links the label ignores the mouse, so a press on the text reaches mousePressEvent of
    // the strip.
    m_ui->message->setTextInteractionFlags(
        link ? Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse : Qt::NoTextInteraction);
    m_ui->message->setText(message);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->devicePixelRatio() > 1.0)
        update();
    adjustSize();
    adjustSize();
    show();
    if (timeout > 0) {
        m_hideTimer->stop();
        m_hideTimer->setSingleShot(true);
        m_hideTimer->start(timeout);
    }
    // The previous message's receiver is dropped even when the new message names none; otherwise a
    // click would still run the old action.
    if (m_clickReceiver || !m_clickMember.isEmpty()) {
        if (m_clickReceiver)
            disconnect(this, SIGNAL(clicked()), m_clickReceiver, m_clickMember.constData());
        m_clickReceiver = nullptr;
        m_clickMember.clear();
    }
    if (sender && signal) {
        m_clickReceiver = sender;
        m_clickMember = signal;
        connect(this, SIGNAL(clicked()), sender, signal);
    }
}

QString NotificationItem::messageText() const
{
    return m_ui->message->text();
}

void NotificationItem::reinitUi(const QString& iconPath)
{
    m_ui->icon->setPixmap(QPixmap(iconPath));
}

void NotificationItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_hideTimer->stop();
    // Hidden before the signal goes out, so that a receiver can show a new message without it
    // being hidden here.
    hide();
    emit clicked();
    event->accept();
}

} // namespace shell
