/*
 * Brings the OCR languages in the user's settings into line with those the engine offers, and
 * returns the list to use. Names not on offer are dropped, an empty remainder gets one fallback,
 * and the setting is written only when the list changed. With nothing on offer the setting stays
 * as it is.
 */
#include "shell/firstrun/OcrLanguages.h"

#include "veneer/ConfigUi.h"
#include "veneer/Exceptions.h"
#include "veneer/Logger.h"
#include "veneer/SystemLanguage.h"

#include <log4cplus/loggingmacros.h>

namespace shell {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

QStringList offeredOf(const QStringList& configured, const QStringList& offered)
{
    QStringList kept;
    for (const QString& language : configured) {
        if (!language.isEmpty() && offered.contains(language))
            kept.append(language);
    }
    return kept;
}

// Tries the system's language, then English, then the first on offer. The list must not be empty,
// since first() needs an element; both calls check that beforehand.
QString fallbackLanguage(const QStringList& offered)
{
    for (const QString& preferred : {mac::getDefaultOcrLanguage(), QStringLiteral("English")}) {
        if (offered.contains(preferred))
            return preferred;
    }
    return offered.first();
}

} // namespace

QStringList keepOfferedOcrLanguages(const OfferedOcrLanguages& source)
{
    const QStringList offered = source.offeredOcrLanguages();
    QStringList configured;
    try {
        pb_utilities::ConfigUi user;
        // A value of another type is no list of names: cutting it would
        // replace it without a word.
        const QVariant value = user.get(configUi::ocrLanguages, true);
        if (value.userType() != QMetaType::QString && value.userType() != QMetaType::QByteArray)
            throw pb_utilities::Exceptions::ConfigAttributeException("the stored value is a "
                + std::string(value.typeName() ? value.typeName() : "value of no type") + ", not a text");
        configured = user.ocrLanguages();
    } catch (const pb_utilities::Exceptions::BaseException& e) {
        LOG4CPLUS_WARN(logger(), "The OCR languages could not be read: " << e.message());
        // The unreadable value is not overwritten; the fallback serves this call only.
        return offered.isEmpty() ? QStringList() : QStringList{fallbackLanguage(offered)};
    }
    if (offered.isEmpty())
        return QStringList();

    // The user's order is kept: German, Thai, English against an offer of English and German
    // leaves German, English, which is then stored as "German,English".
    QStringList kept = offeredOf(configured, offered);
    if (kept.isEmpty())
        kept.append(fallbackLanguage(offered));
    if (kept != configured) {
        try {
            pb_utilities::ConfigUi().set(configUi::ocrLanguages, kept.join(QLatin1Char(',')));
        } catch (const pb_utilities::Exceptions::BaseException& e) {
            // A failed write does not change the result; the caller still gets the corrected list.
            LOG4CPLUS_WARN(logger(), "The OCR languages could not be stored: " << e.message());
        }
    }
    return kept;
}

} // namespace shell
