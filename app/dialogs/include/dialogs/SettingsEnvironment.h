#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// What the settings dialog needs of the program around it. Each service is a
// small interface with a plain default (SettingsEnvironment::standalone), so
// the dialog works before the subsystem behind it exists and tests put
// recorders in its place; the shell hands over the program's own.
namespace dialogs {

// The loaded extensions, which take some settings as attributes.
class ExtensionSettingsTarget {
public:
    virtual ~ExtensionSettingsTarget() = default;
    virtual void languageChanged(const QString& language) = 0;
    // 1 on, 0 off.
    virtual void setAlwaysOnTop(int on) = 0;
    // 50, 75 or 100.
    virtual void setProposedImageQuality(int quality) = 0;
    // 0 (full size), 320, 480 or 640.
    virtual void pasteImageSizeChanged(int size) = 0;
    // The registered single-swipe extensions: identifier first, name second.
    virtual QList<QPair<QString, QString>> singleSwipeExtensions() const = 0;
};

// Whether the program starts when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual bool isEnabled() const = 0;
    // Each answers whether the login item is in the wanted state now.
    virtual bool enable() = 0;
    virtual bool disable() = 0;
};

// The OCR library's languages, by its own identifiers.
class OcrLanguageLibrary {
public:
    virtual ~OcrLanguageLibrary() = default;
    virtual QStringList supportedLanguages() const = 0;
    // The languages to enable together once `added` joins `others`.
    virtual QStringList checkLanguageCombination(const QStringList& others, const QString& added) const = 0;
    virtual void setLanguages(const QStringList& languages) = 0;
};

// The updater's mode and check frequency, as the settings store them; a
// save tells the updater what it does from then on.
class UpdaterSettings {
public:
    virtual ~UpdaterSettings() = default;
    virtual void setUpdateMode(int mode) = 0;
    virtual void setAutoUpdateFrequency(int frequency) = 0;
};

struct SettingsEnvironment {
    std::shared_ptr<ExtensionSettingsTarget> extensions;
    std::shared_ptr<LoginItem> loginItem;
    std::shared_ptr<OcrLanguageLibrary> ocr;
    // Null: the settings are only stored.
    std::shared_ptr<UpdaterSettings> updater;
    // The id of the skin in force and its window title.
    std::function<QString()> skinId;
    std::function<QString()> windowTitle;
    // Installs the translation of the stored interface language.
    std::function<void()> loadLanguage;
    // Floats the main window above others, or back to the normal level.
    std::function<void(QWidget* mainWindow, bool on)> setStaysOnTop;
    // Single swipe was switched off.
    std::function<void()> liveScanChanged;
    // The web host whose start page the proxy connection test fetches
    // ("host" or "host:port").
    QString connectionTestHost;

    // Plain parts: no extensions, no login item, the OCR library's
    // dispatcher, no updater, the built-in skin, the program's
    // application object.
    static SettingsEnvironment standalone();
};

// The OCR library's dispatcher: any languages it has installed combine.
class DispatcherOcrLanguages : public OcrLanguageLibrary {
public:
    QStringList supportedLanguages() const override;
    QStringList checkLanguageCombination(const QStringList& others, const QString& added) const override;
    void setLanguages(const QStringList& languages) override;
};

} // namespace dialogs
