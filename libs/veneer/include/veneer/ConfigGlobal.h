#pragma once

#include "veneer/ConfigBase.h"
#include "veneer/ConfigKeys.h"
#include "veneer/MachineSettings.h"

namespace pb_utilities {

namespace detail {
struct ProgramTraits;
} // namespace detail

extern template class VENEER_EXPORT MachineSettings<ConfigBase, detail::ProgramTraits>;

// The machine's settings shared by all users (group "Ui" of the machine-wide
// store): the active skin and the active OCR module. Only an installer
// running with administrator rights can usually write them.
class VENEER_EXPORT ConfigGlobal : public MachineSettings<ConfigBase, detail::ProgramTraits> {
public:
    ConfigGlobal();
    ~ConfigGlobal();
};

} // namespace pb_utilities
