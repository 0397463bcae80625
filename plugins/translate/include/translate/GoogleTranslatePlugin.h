#pragma once

#include "framework/ExtSettingsComponent.h"
#include "framework/PluginBase.h"

#include <QPointer>

#include "translate/GoogleTranslateApp.h"

// The translation extension: run on the GUI thread, with a settings page
// for the language pair.
class GoogleTranslatePlugin : public PluginBase<PluginNotThreaded> {
    Q_OBJECT
public:
    GoogleTranslatePlugin(const QString& name, const QString& id);
    ~GoogleTranslatePlugin() override;

    void onEnable() override;
    void onDisable() override;
    void showSettings(QWidget* parent) override;
    void execute(const QImage& image) override;
    void abort() override { }

    // The hand-off window while enabled, else null.
    GoogleTranslateApp* app() const { return m_app; }

private slots:
    void slotSettingsClosed();

private:
    // A child of the host's window, which may be closed first.
    QPointer<GoogleTranslateApp> m_app;
    Api::ExtSettingsComponent m_settings;
};
