#pragma once

// The program's edition, for the settings sources both editions share.
// A translation unit compiles one edition only.
#ifdef QP_EDITION_TRAITS
#error "A translation unit compiles the settings of one edition only"
#endif

#include "EditionTraits.h"
#include "veneer/ConfigKeyTable.h"

#define QP_EDITION_TRAITS pb_utilities::detail::ProgramTraits
#define QP_EDITION_CONFIG_BASE pb_utilities::ConfigBase
#define QP_EDITION_CONFIG_GLOBAL pb_utilities::ConfigGlobal
#define QP_EDITION_CONFIG_USER pb_utilities::ConfigUi
// The namespace of the user key constants, and the filter that keeps the
// edition's rows of the user key table.
#define QP_EDITION_USER_KEYS configUi
#define QP_EDITION_ROW(edition, ...) QP_CONFIG_IN_PROGRAM_##edition(__VA_ARGS__)
