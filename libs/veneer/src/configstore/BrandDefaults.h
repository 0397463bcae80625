#pragma once

#include "SettingsStore.h"
#include "veneer/ConfigProperty.h"

#include <QSet>
#include <QString>

// The brand defaults of a skin: settings that the skin ships as the user's
// factory defaults, in a store file installed with it.
namespace pb_utilities::detail {

// The user settings that brand values go into.
struct UserSettingsShape {
    QString group;
    // Every user key, to check the brand's values against.
    PropertyMap keys;
    QSet<QString> secretKeys;
};

// The brand-defaults file of the skin, or an empty text when the skin name
// cannot name a folder of its own (it holds a path separator or is "." or "..").
QString brandDefaultsFile(const SettingsEdition& edition, const QString& skin);

// Copies the brand's keys into the user's store, except every key whose name
// contains "ocrLanguages" or "language", then stores the system's OCR
// language and "English" (once each, joined with ",") as the OCR languages.
// A missing or unreadable brand file copies nothing. Brand values for secret
// keys, and values that do not fit their key, are skipped with a warning.
// Throws when the user's store cannot be written.
void restoreBrandDefaults(const SettingsEdition& edition, const QString& skin, const UserSettingsShape& user);

// The value of the first key of the brand file (in the store's key order)
// whose full key contains "scanResolution", as an int; 0 when there is none.
int brandScanResolution(const SettingsEdition& edition, const QString& skin);

} // namespace pb_utilities::detail
