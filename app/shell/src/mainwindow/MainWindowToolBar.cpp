#include "shell/mainwindow/MainWindowToolBar.h"

#include "services/workspace/ManageScreen.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>

namespace shell {

MainWindowToolBar::MainWindowToolBar(QWidget* parent)
    : QToolBar(parent)
{
    const QString path = QStringLiteral(":/images/actionToolBarBack.png");
    const QPixmap loaded(path);
    m_background = QIcon(path).pixmap(loaded.size(), QIcon::Normal, QIcon::Off);
    if (layoutDirection() == Qt::RightToLeft)
        mirrorBackground();
}

void MainWindowToolBar::mirrorBackground()
{
    if (!m_background.isNull())
        m_background = QPixmap::fromImage(m_background.toImage().mirrored(true, false));
}

void MainWindowToolBar::paintEvent(QPaintEvent* /*event*/)
{
    // Only the background: the buttons paint themselves.
    QPainter painter(this);
    const QRect area = contentsRect();
    if (m_background.isNull() || area.width() <= m_background.width()) {
        style()->drawItemPixmap(&painter, area, Qt::AlignRight, m_background);
        return;
    }
    // A window wider than the picture: the picture, a top-to-bottom shade,
    // is stretched across, so the bar's background does not end part-way.
    const QRect band = QStyle::alignedRect(
        layoutDirection(), Qt::AlignRight, QSize(area.width(), m_background.height()), area);
    painter.drawPixmap(band, m_background);
}

void MainWindowToolBar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        mirrorBackground();
}

CustomActionMenu::CustomActionMenu(QWidget* parent)
    : QMenu(parent)
    , m_parentWidget(parent)
{
}

void CustomActionMenu::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    move(x(), y() + Utilities::ManageScreen::instance()->screenHeightMigration());
}

void CustomActionMenu::paintEvent(QPaintEvent* event)
{
    QMenu::paintEvent(event);
    // The main window stays the active window while its drop-down is open.
    if (m_parentWidget)
        m_parentWidget->activateWindow();
}

} // namespace shell
