/*
 * Defines the constructors and destructors of two QObject types without parents.
 */
#include "veneer/Enums.h"

namespace pb_utilities {

Enums::Enums()
    : QObject(nullptr)
{
}

Enums::~Enums() = default;

EnumsUi::EnumsUi()
    : QObject(nullptr)
{
}

EnumsUi::~EnumsUi() = default;

} // namespace pb_utilities
