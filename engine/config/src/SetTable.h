#pragma once

#include "config/ConfigBase.h"

#include <QString>

#include <memory>

namespace Utilities {

// One configuration set as the manager and the dump know it.
struct SetInfo {
    const char* name;
    int bit;
    std::shared_ptr<ConfigBase> (*create)(const QString& profileName);
};

// The sets in the order in which the manager creates them.
const SetInfo* creationOrderBegin();
const SetInfo* creationOrderEnd();
// The sets in mask-bit order, the order of a settings dump.
const SetInfo* dumpOrderBegin();
const SetInfo* dumpOrderEnd();

} // namespace Utilities
