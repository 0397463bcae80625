#include "veneer/extension/Enums.h"

namespace Utilities {
inline namespace ExtensionEdition {

Enums::Enums() = default;
Enums::~Enums() = default;

} // namespace ExtensionEdition
} // namespace Utilities
