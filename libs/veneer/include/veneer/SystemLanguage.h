#pragma once

#include "veneer/VeneerExport.h"

#include <QString>

// The operating-system user's language preference, for the program and the
// extensions.
namespace mac {

// The user's preferred language, lower case, as a language code optionally
// followed by "-" and a script and/or a region: "en", "de-ch", "pt-br",
// "zh-hans-cn", "sr-latn-rs". Read afresh on every call from the locale
// environment (the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG);
// empty for the C locale or when none is set.
VENEER_EXPORT QString getMacUserLanguage();

// The OCR language that suits the user's preferred language, for example
// "German" for de, "SwissGerman" for de-ch, "PortugueseBrazilian" for pt-br;
// "English" when there is no preference or no OCR language matches. Never fails.
VENEER_EXPORT QString getDefaultOcrLanguage();

} // namespace mac
