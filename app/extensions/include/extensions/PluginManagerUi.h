#pragma once

#include <QDialog>
#include <QList>

class PluginItem;
class PluginManager;
class Ui_PluginManagerUi;

// The extension manager dialog ("Apps manager"): one fixed-size row per
// installed module, in the manager's order, inside a scroll area. It talks
// only to the manager it was given; the manager creates it, runs it modally
// and deletes it when it has finished.
class PluginManagerUi : public QDialog {
    Q_OBJECT
public:
    PluginManagerUi(PluginManager* manager, QWidget* parent);
    ~PluginManagerUi() override;

    void adaptToRightToLeft();
    // The scroll area's row container.
    QWidget* rowContainer() const;
    const QList<PluginItem*>& rows() const { return m_items; }

public slots:
    // Removes the row and moves the rows below it up.
    void uninstallPlugin(PluginItem* row);

signals:
    void closed();

private:
    void on_closeButton_clicked();
    void fillList();

    Ui_PluginManagerUi* m_ui;
    QList<PluginItem*> m_items;
    PluginManager* m_manager; // not owned
};
