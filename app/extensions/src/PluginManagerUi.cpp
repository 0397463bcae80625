/*
 * Shows the installed modules in a fixed-width dialog as rows stacked by hand, without a layout,
 * inside the widget of a scroll area. Filling builds one row per entry of the manager's list, and
 * a row's uninstall signal comes back here to close the gap. m_items mirrors the rows from top to
 * bottom, so index times row height is a row's vertical position.
 */
#include "extensions/PluginManagerUi.h"

#include "extensions/PluginItem.h"
#include "extensions/PluginManager.h"

#include "ui_PluginManagerUi.h"

PluginManagerUi::PluginManagerUi(PluginManager* manager, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui_PluginManagerUi)
    , m_manager(manager)
{
    m_ui->setupUi(this);
    setWindowTitle(tr("Apps manager"));
    setMinimumWidth(width());
    setMaximumWidth(width());
    fillList();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &PluginManagerUi::on_closeButton_clicked);
}

PluginManagerUi::~PluginManagerUi()
{
    delete m_ui;
}

void PluginManagerUi::fillList()
{
    auto* container = new QWidget(m_ui->scrollArea);
    container->setGeometry(0, 0, m_ui->scrollArea->width(), 0);
    container->setAutoFillBackground(false);
    m_items.clear();
    const QList<PluginMetaInfo*> modules = m_manager->getInstalledModules();
    for (PluginMetaInfo* info : modules) {
        auto* row = new PluginItem(container, info, this, m_manager, !m_items.isEmpty());
        connect(row, &PluginItem::uninstall, this, &PluginManagerUi::uninstallPlugin);
        row->setAutoFillBackground(true);
        // This row is not in m_items yet, so the size is its index: with rows 60 high the third
        // lands at y = 120, and the container then grows to 180.
        row->setGeometry(0, m_items.size() * row->height(), row->width(), row->height());
        m_items.append(row);
        container->resize(row->width(), m_items.size() * row->height());
    }
    // The scroll area takes ownership of the container and deletes the one it held before, with
    // its rows.
    m_ui->scrollArea->setWidget(container);
}

void PluginManagerUi::uninstallPlugin(PluginItem* row)
{
    const int index = m_items.indexOf(row);
    // A row that has already left the list, as on a second signal before its deferred deletion, is
    // ignored.
    if (index < 0)
        return;
    const int height = row->height();
    m_items.removeAt(index);
    // The row's own button click is still on the stack.
    row->hide();
    row->deleteLater();
    for (int i = index; i < m_items.size(); ++i)
        m_items[i]->move(0, i * height);
    QWidget* container = rowContainer();
    container->resize(container->width(), m_items.size() * height);
}

void PluginManagerUi::adaptToRightToLeft()
{
    for (PluginItem* row : qAsConst(m_items))
        row->adaptToRightToLeft();
}

QWidget* PluginManagerUi::rowContainer() const
{
    return m_ui->scrollArea->widget();
}

void PluginManagerUi::on_closeButton_clicked()
{
    emit closed();
    close();
}
