/*
 * Opens the user's settings in the edition's group and registers which keys are kept in the
 * keyring.
 */
#include "veneer/ConfigUi.h"

#include "KeySets.h"
#include "ProgramEdition.h"
#include "veneer/Enums.h"

#include "UserSettingsShared.inc"

namespace pb_utilities {

ConfigUi::ConfigUi()
    : ConfigBase(false)
{
    setGroup(detail::ProgramTraits::group());
    setSecretKeys(detail::ProgramTraits::secretKeys());
}

ConfigUi::~ConfigUi() = default;

} // namespace pb_utilities
