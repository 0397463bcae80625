#pragma once

#include "dialogs/SettingsEnvironment.h"

#include "veneer/ConfigProperty.h"

#include <QDialog>
#include <QMap>
#include <QNetworkReply>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QAuthenticator;
class QListWidgetItem;
class QNetworkAccessManager;
class QNetworkProxy;
class QStandardItem;
class QStandardItemModel;
class Ui_DialogSettings;

namespace pb_utilities {
class ConfigUi;
}

namespace dialogs {

class MyFilterProxyModel;

// The preferences window: seven pages chosen from the list on its left.
// Every show rebuilds the lists and loads every widget from the stored user
// settings; OK writes what the user changed and tells the running parts of
// the program, Cancel closes without writing, and the reset button puts the
// factory defaults back. The current page and the proxy page's Apply are
// written at once. The main window creates one and keeps it.
class DialogSettings : public QDialog {
    Q_OBJECT
public:
    DialogSettings(QWidget* mainWindow, SettingsEnvironment environment);
    ~DialogSettings() override;

    QWidget* mainWindow() const { return m_mainWindow; }
    // The stored choice, not the check box.
    bool notificationsEnabled() const;
    // Stores and loads the interface language and tells the extensions.
    Q_INVOKABLE void setUiLanguage(const QString& language);

    // The OCR display names (read by the language page).
    const QMap<QString, QString>& ocrLanguageNames() const { return m_ocrLanguageNames; }
    QStandardItemModel* ocrLanguageModel() const { return m_ocrLanguageModel; }
    Ui_DialogSettings& form() const { return *m_ui; }

signals:
    void ocrLanguageChanged();
    void betaFeaturesEnabled(bool enabled);
    void initialWindowPositionChanged();
    void uiLanguageChanged();
    void updateBetaFlagChanged();
    void signalNotificationsChanged(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Page navigation, enabling rules and page actions.
    void on_mainMenu_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void saveAndClose();
    void resetSettingsToDefault();
    void on_singleSwipeEnabled_clicked();
    void on_advancedScanPerformanceSettings_clicked();
    void softwareUpdateChanged();
    void on_proxy_checkBox_useAuth_clicked();
    void on_proxy_radioButton_NoProxy_clicked();
    void widgetChangedByUser(QObject* widget);
    void ocrItemChanged(QStandardItem* item);
    void updateLanguageFilter(int index);
    void updateLanguageSearchString(const QString& text);
    void proxyReplyFinished(QNetworkReply* reply);
    void on_proxy_pushButton_Apply_clicked();
    void enableProxyApplyButton();
    void slotProxyAuthentificationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

    void connectFormToggles();
    void extendUi();
    void loadSettings();
    void prepareForShow();
    void connectChangeSignals();
    void retranslateDialogTexts();
    void fitResetButtonFont();
    void adjustUpdateLabelsForRightToLeft();
    void fillLanguageCombo();
    void fillScanResolutionCombo();
    void fillWindowPositionCombo();
    void fillMemoryAndImageSizeCombos();
    void fillSingleSwipeExtensionCombo();
    void fillProxyProtocolCombo();
    void setStatusMessage(const QString& text);

    // Saving (see DialogSettingsSave.cpp).
    void saveSettingsToConfigs();
    void setConfigValue(const pb_utilities::ConfigKey& key, const QVariant& value);
    bool isWidgetChanged(QObject* widget) const;
    bool uiLanguageDiffers(const QString& language) const;
    bool ocrLanguagesDiffer(const QStringList& languages) const;
    void showMessage(const QString& text);
    void applyAlwaysOnTop(bool on);

    // The proxy page (see DialogSettingsProxy.cpp).
    void loadProxySettings();
    void applyProxySettings();
    void startProxyConnectionTest();
    void saveProxySettings();
    // Tells the user which settings the last save could not store.
    void reportUnstoredSettings();
    void showProxyTestResult(bool success, const QString& reason);
    // The cause of a failed connection test in the user's words.
    static QString proxyTestFailure(QNetworkReply::NetworkError error);

    // The text-recognition page (see DialogSettingsOcr.cpp).
    void populateOcrLanguageList();
    void loadOcrLanguages();
    QStringList checkedOcrLanguages() const;

    std::unique_ptr<Ui_DialogSettings> m_ui;
    QWidget* m_mainWindow;
    SettingsEnvironment m_environment;
    std::unique_ptr<pb_utilities::ConfigUi> m_config;
    QStandardItemModel* m_ocrLanguageModel = nullptr;
    MyFilterProxyModel* m_ocrLanguageFilter = nullptr;
    QListWidgetItem* m_singleSwipeItem = nullptr;
    bool m_saveAll = false;
    bool m_writeEnabled = true;
    QSet<QObject*> m_changedWidgets;
    QStringList m_unstoredSettings; // keys whose last write failed
    QNetworkAccessManager* m_networkManager = nullptr;
    QMap<QString, QString> m_ocrLanguageNames;
};

} // namespace dialogs
