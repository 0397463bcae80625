#pragma once

#include "settings/SettingsExport.h"

#include <QString>
#include <QVariant>

namespace settings {

// Longest name a settings profile may have.
constexpr int kMaxProfileNameLength = 64;

// Whether a profile name may become part of a settings store's path: letters,
// digits, "_", "-" and "." only, no leading dot, at most
// kMaxProfileNameLength characters. Names read from imported documents pass
// through this before any store is opened, so none can reach outside the
// settings folder.
SETTINGS_EXPORT bool isValidProfileName(const QString& name);

// The text of an exported setting converted to the type its element names
// (a QVariant type name such as "int" or "QStringList"); a null value when
// the name is no known type or the text does not convert.
SETTINGS_EXPORT QVariant variantFromText(const QString& text, const QString& typeName);

} // namespace settings
