#pragma once

#include "SettingsStore.h"
#include "veneer/ConfigProperty.h"

#include <QSet>
#include <QString>

// What the settings code shared by the two editions (ConfigBaseCommon,
// MachineSettings) needs to know of an edition: where its stores live, its
// settings group (the machine's and the user's settings use the same one)
// and the key sets of its user settings.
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
