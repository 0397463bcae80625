#pragma once

#include <QFileInfo>
#include <QString>
#include <QUrl>

// One module's description, read from the "description.xml" of its folder.
// A missing, unreadable or malformed file, or a root element other than
// "extension", leaves every field at its default. Owned by the module's
// controller (or by the failed-module list of the manager).
class PluginMetaInfo {
public:
    // Type codes of the category words.
    enum EType { Paste = 0, Share = 1, Custom = 7, Ocr = 8, Unknown = 9 };
    // Enable states (written by the controller only).
    enum EEnableState { NotEnabled = 0, Enabled = 1, SwitchedOff = 2 };

    explicit PluginMetaInfo(const QFileInfo& descriptionFile);

    const QString& getId() const { return m_id; }
    const QString& getTitle() const { return m_title; }
    // "lib" + the description's dll name + the platform's suffix; empty when
    // the description names none or a name that would leave the folder.
    const QString& getDllName() const { return m_dllName; }
    // The canonical module folder, "/" and the icon's name; empty when the
    // description names none or a name that would leave the folder.
    const QString& getIconPath() const { return m_iconPath; }
    int getType() const { return m_type; }
    const QString& getVendor() const { return m_vendor; }
    const QString& getVersion() const { return m_version; }
    const QString& getText() const { return m_text; }
    QUrl getUrl() const { return m_url; }
    int isEnabled() const { return m_enabled; }
    void setEnabled(int state) { m_enabled = state; }
    int getUiPriority() const { return m_uiPriority; }
    bool isGlobal() const { return m_global; }
    const QString& getAbout() const { return m_about; }
    const QString& getApiVersion() const { return m_apiVersion; }
    const QString& getOs() const { return m_os; }
    const QString& getBuild() const { return m_build; }
    int getUiDisableFlags() const { return m_uiDisableFlags; }

    QString getCategoryName() const;
    // "share" 1, "paste" 0, "ocr" 8, "custom" 7, anything else 9 (exact words).
    static int categoryFromString(const QString& word);

private:
    void readDescription(const QFileInfo& descriptionFile);

    QString m_id;
    QString m_title;
    QString m_dllName;
    QString m_iconPath;
    int m_type = Unknown;
    QString m_vendor;
    QString m_version;
    QString m_text;
    QUrl m_url;
    int m_enabled = NotEnabled;
    int m_uiPriority = 100;
    bool m_global = false;
    QString m_about;
    QString m_apiVersion;
    QString m_os;
    QString m_build;
    int m_uiDisableFlags = 0;
};
