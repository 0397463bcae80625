#pragma once

// The key constants of the program's settings: configUi (the user's settings,
// 68 keys) and configGlobal (the machine's settings, 4 keys), expanded from
// the key table. Every translation unit that includes this header builds its
// own copies during static initialisation; they are equal in every binary
// (the home folder defaults are taken when they are built).
//
//     pb_utilities::ConfigUi settings;
//     settings.set(configUi::jpegQuality, 90);

#include "veneer/ConfigKeyTable.h"
#include "veneer/ConfigProperty.h"

#include <QDir>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <utility>

namespace pb_utilities {
// No key of the tables has a range. Defined before the keys that use it.
const rangeType EMPTYRANGE{QVariant(), QVariant()};
} // namespace pb_utilities

#define QP_CONFIG_DEFINE_KEY(constant, key, defaultValue)                                                    \
    const std::pair<QString, ::pb_utilities::ConfigProperty> constant(QStringLiteral(key),                   \
        ::pb_utilities::ConfigProperty(QVariant(defaultValue), ::pb_utilities::EMPTYRANGE, 0));
#define QP_CONFIG_DEFINE_MACHINE_KEY(constant, key, defaultValue, ...)                                       \
    QP_CONFIG_DEFINE_KEY(constant, key, defaultValue)
#define QP_CONFIG_DEFINE_PROGRAM_KEY(constant, key, defaultValue, kind, accessor, xml, edition, enumeration) \
    QP_CONFIG_IN_PROGRAM_##edition(QP_CONFIG_DEFINE_KEY(constant, key, defaultValue))

namespace configUi {
QP_CONFIG_USER_KEYS(QP_CONFIG_DEFINE_PROGRAM_KEY)
} // namespace configUi

namespace configGlobal {
QP_CONFIG_MACHINE_KEYS(QP_CONFIG_DEFINE_MACHINE_KEY)
} // namespace configGlobal
