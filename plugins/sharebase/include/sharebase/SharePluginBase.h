#pragma once

#include "framework/ExtSettingsComponent.h"
#include "framework/PluginBase.h"
#include "sharebase/ShareBase.h"

#include <QPointer>
#include <QString>

class QMainWindow;

// The extension object of a share service: execute opens the service's
// share window for the scan, showSettings runs the share settings dialog.
// A service's object supplies its window; everything else is common.
class SharePluginBase : public PluginBase<PluginNotThreaded> {
    Q_OBJECT

public:
    // `serviceId` names the settings location, the window's service and the
    // dialog's icon; `className` starts the creation log line.
    SharePluginBase(const QString& name, const QString& id, const QString& serviceId,
        const QString& className, bool settingsWithParent);
    ~SharePluginBase() override;

    void execute(const QImage& image) override;
    void abort() override { }
    void showSettings(QWidget* parent) override;
    void onEnable() override;
    void onDisable() override;

    // The run-time Qt version is at least the required one, part by part.
    bool checkQtVersion() const;
    static bool checkQtVersion(const QString& current, const QString& required);

    ShareBase* currentWindow() const { return m_window; }

    static const QString kLogName;

protected:
    virtual ShareBase* createWindow(QWidget* parent) = 0;

private slots:
    void slotSettingsClosed();
    void slotEmitCloseSignal(QMainWindow* window);

private:
    QString m_requiredQtVersion;
    Api::ExtSettingsComponent m_settings;
    QPointer<ShareBase> m_window;
    QString m_serviceId;
    bool m_settingsWithParent;
};
