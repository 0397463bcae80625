// Saving the settings dialog's widgets, and putting the defaults back.

#include "dialogs/DialogSettings.h"

#include "DialogsLog.h"
#include "ui_DialogSettings.h"

#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"
#include "veneer/Exceptions.h"
#include "veneer/QLogger.h"
#include "veneer/languages/Internationalization.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QStandardItemModel>

namespace dialogs {

// Stores one value for saveSettingsToConfigs. With m_writeEnabled off it returns silently, while
// the caller still runs its live updates. A failed write is caught here, so the remaining settings
// of the same save are still stored; the key's name goes into m_unstoredSettings for
// reportUnstoredSettings.
void DialogSettings::setConfigValue(const pb_utilities::ConfigKey& key, const QVariant& value)
{
    if (!m_writeEnabled)
        return;
    try {
        m_config->set(key, value);
    } catch (const std::exception& error) {
        // The value itself stays out of the log: it may be the password.
        QLOG_WARN(dialogsLogger()) << "The setting" << key.first << "was not stored:" << error.what();
        m_unstoredSettings << key.first;
    }
}

// Splits the names gathered by setConfigValue into the password and the rest, and shows one box
// for both. If the list holds the proxy password and the JPEG quality, removeAll returns 1, one
// name is left, and the box carries both texts on separate lines.
void DialogSettings::reportUnstoredSettings()
{
    if (m_unstoredSettings.isEmpty())
        return;
    // The password lives in the desktop's keyring, the rest in the settings
    // file; each failure says where to look.
    const bool password = m_unstoredSettings.removeAll(configUi::proxyPassword.first) > 0;
    const bool others = !m_unstoredSettings.isEmpty();
    m_unstoredSettings.clear();
    QStringList text;
    if (password)
        text << tr(
            "The proxy password could not be stored: no keyring of the desktop answered. Start or unlock "
            "the keyring, then enter the password again.");
    if (others)
        text << tr(
            "Some settings could not be stored. Check that your home folder can be written, then change "
            "them again.");
    showMessage(text.join(QLatin1Char('\n')));
}

// m_saveAll makes every widget count as changed, which is how resetSettingsToDefault drives the
// branches of saveSettingsToConfigs without touching m_changedWidgets.
bool DialogSettings::isWidgetChanged(QObject* widget) const
{
    return m_saveAll || m_changedWidgets.contains(widget);
}

bool DialogSettings::uiLanguageDiffers(const QString& language) const
{
    return m_saveAll || m_config->language() != language;
}

// The comparison respects order: a stored German, English differs from a checked English, German,
// although the set is the same.
bool DialogSettings::ocrLanguagesDiffer(const QStringList& languages) const
{
    return m_config->ocrLanguages() != languages;
}

void DialogSettings::showMessage(const QString& text)
{
    VMessageBox box(this, QString(), text, VMessageBox::EButt_Ok);
    box.exec();
}

// The report has to follow the save, which fills its list, and comes before close() because its
// box is a child of the dialog.
void DialogSettings::saveAndClose()
{
    saveSettingsToConfigs();
    reportUnstoredSettings();
    close();
}

// Carries the choice to the extensions, this dialog and the main window. Changing a window flag
// makes Qt hide a visible widget; no show() follows because saveAndClose and
// resetSettingsToDefault both close the dialog after the save.
void DialogSettings::applyAlwaysOnTop(bool on)
{
    if (m_environment.extensions)
        m_environment.extensions->setAlwaysOnTop(on ? 1 : 0);
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (m_environment.setStaysOnTop && m_mainWindow)
        m_environment.setStaysOnTop(m_mainWindow, on);
    // Logs the stored value rather than the argument, so the caller has to store the setting
    // first.
    LOG_MEASUREMENT("Settings", "Changed AlwaysOnTop to:", m_config->alwaysOnTop() ? "true" : "false");
}

// A changed value is stored first; where a running part has to know, it is told afterwards by a
// signal, an extension call or the updater, even if the write failed. Combo boxes supply their
// item data, not their index or visible text.
void DialogSettings::saveSettingsToConfigs()
{
    QLOG_INFO(dialogsLogger()) << "Entering void DialogSettings::saveSettingsToConfigs().";
    Ui_DialogSettings& ui = *m_ui;
    if (isWidgetChanged(ui.language)) {
        const QString language = ui.language->currentData().toString();
        QLOG_INFO(dialogsLogger()) << "Interface language:" << language;
        if (uiLanguageDiffers(language))
            setUiLanguage(language);
    }
    if (isWidgetChanged(ui.subSamplingFactor))
        setConfigValue(configUi::scanResolution, ui.subSamplingFactor->currentData().toInt());
    if (isWidgetChanged(ui.enableNotifications)) {
        setConfigValue(configUi::enableNotificatons, ui.enableNotifications->isChecked());
        emit signalNotificationsChanged(ui.enableNotifications->isChecked());
    }
    if (isWidgetChanged(ui.alwaysOnTop)) {
        const bool on = ui.alwaysOnTop->currentData().toInt() != 0;
        setConfigValue(configUi::alwaysOnTop, on);
        applyAlwaysOnTop(on);
    }
    if (isWidgetChanged(ui.windowStartupPosition)) {
        setConfigValue(configUi::windowStartupPosition, ui.windowStartupPosition->currentData().toInt());
        emit initialWindowPositionChanged();
    }
    if (isWidgetChanged(ui.filenamePrefix))
        setConfigValue(configUi::filenamePrefix, ui.filenamePrefix->text());
    if (isWidgetChanged(ui.jpegQuality)) {
        const int quality = ui.jpegQuality->currentData().toInt();
        setConfigValue(configUi::jpegQuality, quality);
        if (m_environment.extensions)
            m_environment.extensions->setProposedImageQuality(quality);
    }
    // The three buttons form one setting, so a change to any of them stores the mode of the button
    // now checked: 0, 1 or 2.
    if (isWidgetChanged(ui.updateSilently) || isWidgetChanged(ui.updateAutomatically)
        || isWidgetChanged(ui.updateManually)) {
        if (ui.updateSilently->isChecked())
            setConfigValue(configUi::softwareUpdateType, 0);
        else if (ui.updateAutomatically->isChecked())
            setConfigValue(configUi::softwareUpdateType, 1);
        else if (ui.updateManually->isChecked())
            setConfigValue(configUi::softwareUpdateType, 2);
        // The updater gets the mode read back from the configuration, not the button's number.
        // With updateManually checked that is 2 after a good write, but whatever the configuration
        // holds if the write failed.
        if (m_environment.updater)
            m_environment.updater->setUpdateMode(m_config->softwareUpdateType());
    }
    if (isWidgetChanged(ui.softwareUpdateFrequency)) {
        setConfigValue(configUi::softwareUpdateFrequency, ui.softwareUpdateFrequency->currentData().toInt());
        if (m_environment.updater)
            m_environment.updater->setAutoUpdateFrequency(m_config->softwareUpdateFrequency());
    }
    if (isWidgetChanged(m_ocrLanguageModel)) {
        const QStringList languages = checkedOcrLanguages();
        // Ticking and unticking a row can mark the model as changed although the list is the same;
        // the comparison then spares the write, the engine call and the signal.
        if (ocrLanguagesDiffer(languages)) {
            setConfigValue(configUi::ocrLanguages, languages.join(QLatin1Char(',')));
            if (m_environment.ocr)
                m_environment.ocr->setLanguages(languages);
            emit ocrLanguageChanged();
        }
    }
    if (isWidgetChanged(ui.advancedScanPerformanceSettings))
        setConfigValue(
            configUi::advancedScanPerformanceSettings, ui.advancedScanPerformanceSettings->isChecked());
    if (isWidgetChanged(ui.maximumScanMemory))
        setConfigValue(configUi::maximumScanMemory, ui.maximumScanMemory->currentData().toInt());
    if (isWidgetChanged(ui.dragAndDropAndPasteImageSize)) {
        const int size = ui.dragAndDropAndPasteImageSize->currentData().toInt();
        setConfigValue(configUi::dragAndDropAndPasteImageSize, size);
        if (m_environment.extensions)
            m_environment.extensions->pasteImageSizeChanged(size);
    }
    // Autostart is switched through the login item and not through setConfigValue, so
    // m_writeEnabled does not hold it back during a reset.
    if (isWidgetChanged(ui.autoStart) && m_environment.loginItem) {
        if (ui.autoStart->isChecked()) {
            // enable() stands before m_saveAll in the condition, so it is called in a reset too
            // and only the message is left out.
            if (!m_environment.loginItem->enable() && !m_saveAll)
                showMessage(tr("Autostart can't be activated"));
        } else if (!m_environment.loginItem->disable() && !m_saveAll) {
            showMessage(tr("Autostart can't be deactivated"));
        }
    }
    if (isWidgetChanged(ui.colorEnhancement))
        setConfigValue(configUi::enableColorEnhancement, ui.colorEnhancement->isChecked());
    if (isWidgetChanged(ui.openGLRendering))
        setConfigValue(configUi::enableOpenGLRendering, ui.openGLRendering->isChecked());
    if (isWidgetChanged(ui.wifiInterferenceDetection))
        setConfigValue(configUi::enableWifiInterferenceDetection, ui.wifiInterferenceDetection->isChecked());
    if (isWidgetChanged(ui.betaVersions)) {
        const bool checked = ui.betaVersions->isChecked();
        if (m_config->betaAdvancedFeatures()) {
            setConfigValue(configUi::betaUtilizationLogging, checked);
            emit betaFeaturesEnabled(checked);
        }
        setConfigValue(configUi::betaUpdates, checked);
        emit updateBetaFlagChanged();
    }
    if (isWidgetChanged(ui.enableSelfRepairing))
        setConfigValue(configUi::enableSelfRepairing, ui.enableSelfRepairing->isChecked());
    if (isWidgetChanged(ui.singleSwipeEnabled)) {
        setConfigValue(configUi::singleSwipeEnabled, ui.singleSwipeEnabled->isChecked());
        if (!ui.singleSwipeEnabled->isChecked() && m_environment.liveScanChanged)
            m_environment.liveScanChanged();
    }
    if (isWidgetChanged(ui.singleSwipePlugin))
        setConfigValue(configUi::singleSwipePlugin, ui.singleSwipePlugin->currentData().toString());
    saveProxySettings();
    QLOG_INFO(dialogsLogger()) << "Leaving void DialogSettings::saveSettingsToConfigs().";
}

// Restores the stored defaults first, then reloads the widgets and runs an ordinary save with
// m_saveAll on and writing off. Extensions, updater and signals thus receive the defaults, while
// setConfigValue stores nothing again. A failure is reported at the end but does not stop the
// reload.
void DialogSettings::resetSettingsToDefault()
{
    QLOG_INFO(dialogsLogger()) << "Reset settings to default.";
    bool reset = true;
    // The steps share one try block: if the factory reset throws, isFirstRun and ConfigGlobal are
    // left untouched.
    try {
        // Removes the proxy password from the keyring as well.
        m_config->resetToFactoryDefaults();
        m_config->set(configUi::isFirstRun, false);
        pb_utilities::ConfigGlobal().restoreUserSettingsToDefault();
    } catch (const std::exception& error) {
        QLOG_WARN(dialogsLogger()) << "The settings could not all be reset:" << error.what();
        reset = false;
    }
    setUiLanguage(Internationalization::getUiLanguage());
    m_saveAll = true;
    m_writeEnabled = false;
    loadSettings();
    saveSettingsToConfigs();
    if (!reset)
        showMessage(
            tr("The settings could not all be reset to their defaults. Check that your home folder can "
               "be written and that the desktop's keyring runs, then press Reset again."));
    // Both flags return to normal only after close(), so nothing that closing sets off can write
    // through setConfigValue.
    close();
    m_writeEnabled = true;
    m_saveAll = false;
}

} // namespace dialogs
