#pragma once

// The key constants of the extensions' settings: configVevoVu (73 user keys)
// and, as in the program, configGlobal (4 machine keys), expanded from the
// key table.

#include "veneer/ConfigKeyTable.h"
#include "veneer/ConfigKeys.h"

#define QP_CONFIG_DEFINE_EXTENSION_KEY(                                                                      \
    constant, key, defaultValue, kind, accessor, xml, edition, enumeration)                                  \
    QP_CONFIG_IN_EXTENSION_##edition(QP_CONFIG_DEFINE_KEY(constant, key, defaultValue))

namespace configVevoVu {
// The value of an extension choice that names no extension.
const QString noneValue = QStringLiteral("none");

QP_CONFIG_USER_KEYS(QP_CONFIG_DEFINE_EXTENSION_KEY)
} // namespace configVevoVu
