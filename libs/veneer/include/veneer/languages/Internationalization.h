#pragma once

#include "veneer/VeneerExport.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One user-interface language: the locale stored in the language setting,
// its English name (translated for display) and its name in itself.
struct VENEER_EXPORT AppLanguage {
    QString locale;
    QString englishName;
    QString nativeName;

    bool operator==(const AppLanguage& other) const
    {
        return locale == other.locale && englishName == other.englishName && nativeName == other.nativeName;
    }
    bool operator!=(const AppLanguage& other) const { return !(*this == other); }
};

// What the active skin says about languages. The skin manager answers it;
// until one is installed the skin has an empty id and offers every language.
class VENEER_EXPORT SkinLanguageSource {
public:
    virtual ~SkinLanguageSource() = default;
    virtual QString skinId() const = 0;
    // The skin's "locales" entries, empty when the skin names none.
    virtual QStringList locales() const = 0;
};

// The languages the user interface is translated into, narrowed to those the
// active skin offers, and the choice of the interface language from the
// operating-system user's language. Called from the user-interface thread.
class VENEER_EXPORT Internationalization {
public:
    // The source stays owned by the caller and must outlive its use; null
    // goes back to "no skin".
    static void setSkinSource(const SkinLanguageSource* source);

    // The whole table, built at the first call; the partner skin "KYE"
    // offers no Traditional Chinese. Later skin changes do not rebuild it.
    static QVector<AppLanguage>& allLanguages();

    // Adds the languages the active skin offers (English always) to a list
    // that keeps what earlier skins offered, and returns it.
    static QVector<AppLanguage>& supportedLanguages();

    // Whether the locale starts with the first two letters of the system
    // language; Chinese is never matched this way since its script decides.
    static bool compareLanguages(const QString& locale, const QString& systemLanguage);

    // The locale for the user interface: the first supported language that
    // fits the system language, else "en_US".
    static QString getUiLanguage();

    // The rows of the table a skin with these locales offers, in table order.
    static QVector<AppLanguage> offeredBy(const QVector<AppLanguage>& table, const QStringList& skinLocales);

    // The first of the languages that fits the system language, else "en_US".
    static QString chooseUiLanguage(const QVector<AppLanguage>& languages, const QString& systemLanguage);

    // The table for a skin with this id.
    static QVector<AppLanguage> languageTable(const QString& skinId);
};
