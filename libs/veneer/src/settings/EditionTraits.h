#pragma once

#include "SettingsStore.h"
#include "veneer/ConfigProperty.h"

#include <QSet>
#include <QString>

// The settings sources that both editions share (the .inc files beside this
// header) are compiled once per edition. What they need to know of an
// edition is here: where its stores live, its settings group (the machine's
// and the user's settings use the same one) and the key sets of its user
// settings. Each edition's sources include ProgramEdition.h or
// ExtensionEdition.h, which name the edition's traits, classes and key rows.
namespace pb_utilities::detail {

struct ProgramTraits {
    static const SettingsEdition& stores() { return programEdition(); }
    static QString group() { return QStringLiteral("Ui"); }
    // Every user key of the edition, XML or not.
    static PropertyMap userKeys();
    // The names of the user keys kept in the keyring.
    static QSet<QString> secretKeys();
};

struct ExtensionTraits {
    static const SettingsEdition& stores() { return extensionEdition(); }
    static QString group() { return QStringLiteral("VevoVu"); }
    static PropertyMap userKeys();
    static QSet<QString> secretKeys();
};

} // namespace pb_utilities::detail
