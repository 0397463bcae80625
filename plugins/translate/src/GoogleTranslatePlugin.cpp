/*
 * Owns the hand-off window between enabling and disabling and forwards images to it. The window is
 * also a child of the host's window, so either side may delete it first; the QPointer then reads
 * null and a later delete does nothing.
 */
#include "translate/GoogleTranslatePlugin.h"

#include "translate/GoogleTranslateApp.h"
#include "translate/GoogleTranslateSettings.h"
#include "translate/TranslateConstants.h"

#include "logbook/xLog.h"

#include <QTextStream>

namespace {
void log(const char* text)
{
    *xLog::debug(QLatin1String(loggerID)).stream() << text;
}
} // namespace

GoogleTranslatePlugin::GoogleTranslatePlugin(const QString& name, const QString& id)
    : PluginBase<PluginNotThreaded>(name, id)
{
    log("GoogleTranslate created");
}

GoogleTranslatePlugin::~GoogleTranslatePlugin()
{
    delete m_app;
    log("GoogleTranslate destroyed");
}

void GoogleTranslatePlugin::onEnable()
{
    log("GoogleTranslate onEnable");
    m_settings.registerExtension(this, true, ESettingsType_GuiThread);
    // Enabling twice in a row replaces the window instead of leaving two.
    delete m_app;
    m_app = new GoogleTranslateApp(uiParent());
}

void GoogleTranslatePlugin::onDisable()
{
    log("GoogleTranslate onDisable");
    m_settings.unregisterExtension(this);
    delete m_app;
    m_app = nullptr;
}

void GoogleTranslatePlugin::showSettings(QWidget* parent)
{
    GoogleTranslateSettings dialog(parent);
    // The finished signal comes for OK and Cancel alike, so the host is told in both cases.
    connect(&dialog, &QDialog::finished, this, &GoogleTranslatePlugin::slotSettingsClosed);
    dialog.exec();
}

void GoogleTranslatePlugin::slotSettingsClosed()
{
    log("slotSettingsClosed ...");
    m_settings.settingsClosed(this);
}

void GoogleTranslatePlugin::execute(const QImage& image)
{
    log("GoogleTranslate executed");
    if (m_app)
        m_app->execute(image);
}
