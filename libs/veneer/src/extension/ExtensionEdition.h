#pragma once

// The extensions' edition, for the settings sources both editions share.
// A translation unit compiles one edition only.
#ifdef QP_EDITION_TRAITS
#error "A translation unit compiles the settings of one edition only"
#endif

#include "settings/EditionTraits.h"
#include "veneer/ConfigKeyTable.h"

#define QP_EDITION_TRAITS pb_utilities::detail::ExtensionTraits
#define QP_EDITION_CONFIG_BASE Utilities::ExtensionEdition::ConfigBase
#define QP_EDITION_CONFIG_GLOBAL Utilities::ExtensionEdition::ConfigGlobal
#define QP_EDITION_CONFIG_USER Utilities::ExtensionEdition::ConfigVevoVu
#define QP_EDITION_USER_KEYS configVevoVu
#define QP_EDITION_ROW(edition, ...) QP_CONFIG_IN_EXTENSION_##edition(__VA_ARGS__)
