#pragma once

#include <QString>
#include <QWidget>

class PluginManager;
class PluginManagerUi;
class PluginMetaInfo;
class Ui_PluginItem;

// One row of the extension manager dialog: the module's icon, name, version
// and build, description and homepage link, and the buttons the module
// allows (switch it on or off, its preferences).
class PluginItem : public QWidget {
    Q_OBJECT
public:
    PluginItem(QWidget* parent, PluginMetaInfo* metaInfo, PluginManagerUi* dialog, PluginManager* manager,
        bool showSeparator);
    ~PluginItem() override;

    // 1 enabled: "Disable" and, when the module has registered preferences,
    // "Preferences"; anything else: "Enable" and no preferences.
    void setState(int state);
    int state() const { return m_state; }
    void adaptToRightToLeft();
    PluginMetaInfo* metaInfo() const { return m_metaInfo; }

signals:
    // After the module was uninstalled from this row.
    void uninstall(PluginItem* row);
    void settingsOpen();

private:
    void on_enableButton_clicked();
    void on_settingsButton_clicked();
    void on_uninstallButton_clicked();
    void initButtons();
    void fillFromMetaInfo();
    QString moduleId() const;

    Ui_PluginItem* m_ui;
    PluginManagerUi* m_dialog;
    int m_state = 0;
    PluginMetaInfo* m_metaInfo; // owned by its controller
    PluginManager* m_manager; // not owned
    QString m_enableText;
    QString m_disableText;
    QString m_preferencesText;
    QString m_uninstallText;
};
