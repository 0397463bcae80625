/*
 * Reads and writes the language pair and reads the page address in the user's store for this
 * extension. Every call opens the store anew, so a changed language counts from the next hand-off
 * on.
 */
#include "translate/TranslateSettings.h"

#include "translate/TranslateConstants.h"

#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"

namespace GoogleTranslate {

namespace {

std::unique_ptr<QSettings> openSettings()
{
    return platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::applicationName_VevoVu),
        QStringLiteral("extensions/") + QLatin1String(EXTENSION_ID));
}

// The default stands in only for a missing key; a stored empty text comes back empty.
QString read(const char* key, const char* defaultValue)
{
    return openSettings()->value(QLatin1String(key), QString::fromUtf8(defaultValue)).toString();
}

} // namespace

QString inLanguage()
{
    return read(IN_LANGUAGE, AUTO_DETECTION);
}

QString outLanguage()
{
    return read(OUT_LANGUAGE, DEFAULT_OUT_LANGUAGE);
}

QString translatorPage()
{
    return read(TRANSLATOR_PAGE, DEFAULT_TRANSLATOR_PAGE);
}

bool storeLanguages(const QString& in, const QString& out)
{
    auto settings = openSettings();
    // Leaves before any value is set when the store cannot be written.
    if (!platform::settings::canWrite(*settings))
        return false;
    settings->setValue(QLatin1String(OUT_LANGUAGE), out);
    settings->setValue(QLatin1String(IN_LANGUAGE), in);
    return platform::settings::commit(*settings);
}

QString translatorCode(const QString& locale)
{
    // Only Chinese keeps its region: "zh_CN" becomes "zh-CN", while "fr_FR" becomes "fr".
    if (locale.startsWith(QLatin1String("zh")))
        return QString(locale).replace(QLatin1Char('_'), QLatin1Char('-'));
    return locale.left(2);
}

} // namespace GoogleTranslate
