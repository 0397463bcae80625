/*
 * Defines the members of MachineSettings from the table QP_CONFIG_MACHINE_KEYS, which yields both
 * the accessors and the property map that clear walks. Restoring the user settings hands the
 * active skin name and the edition's group and keys to restoreBrandDefaults.
 */
#pragma once

// The members of MachineSettings, for the two sources that instantiate it
// (the program's ConfigGlobal and the extensions').

#include "BrandDefaults.h"
#include "EditionTraits.h"
#include "KeySets.h"
#include "veneer/ConfigKeys.h"
#include "veneer/MachineSettings.h"

#include <QDebug>

namespace pb_utilities {

// Kept behind a macro name because the type holds a comma: written out in QP_DEFINE, it would
// reach the accessor macro as two arguments.
#define QP_MACHINE_SETTINGS MachineSettings<EditionBase, Edition>
#define QP_DEFINE(constant, key, defaultValue, kind, accessor)                                               \
    template <class EditionBase, class Edition>                                                              \
    QP_CONFIG_ACCESSOR_DEF_##kind(QP_MACHINE_SETTINGS, accessor, configGlobal::constant)
QP_CONFIG_MACHINE_KEYS(QP_DEFINE)
#undef QP_DEFINE
#undef QP_MACHINE_SETTINGS

template <class EditionBase, class Edition>
PropertyMap MachineSettings<EditionBase, Edition>::propertyMap() const
{
    PropertyMap map;
#define QP_ADD(constant, ...) QP_CONFIG_ADD_KEY(map, configGlobal::constant)
    QP_CONFIG_MACHINE_KEYS(QP_ADD)
#undef QP_ADD
    return map;
}

template <class EditionBase, class Edition> void MachineSettings<EditionBase, Edition>::clear()
{
    // Resets the listed keys singly, so other entries of the group stay.
    for (const auto& key : propertyMap())
        this->resetProperty(key);
}

template <class EditionBase, class Edition>
void MachineSettings<EditionBase, Edition>::restoreUserSettingsToDefault()
{
    const QString skin = skinName();
    // An empty name is only logged; the restore still runs with it.
    if (skin.isEmpty())
        qWarning() << "The active skin name could not be read";
    detail::restoreBrandDefaults(
        Edition::stores(), skin, {Edition::group(), Edition::userKeys(), Edition::secretKeys()});
}

} // namespace pb_utilities
