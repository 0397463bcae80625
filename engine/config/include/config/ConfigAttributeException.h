#pragma once

#include "foundation/exceptions/BaseException.h"

#include <QString>

namespace Utilities::Exceptions {

// Misuse of a configuration set: a value of the wrong type, out of its range,
// a stored value that does not convert, or a store that cannot be written.
// Carries the code CONFIG_ATTRIBUTE_ERROR (6001) and its message, in the
// local 8-bit encoding, under tag_error_message.
class ConfigAttributeException : public ConfigException {
public:
    explicit ConfigAttributeException(const QString& message);
};

} // namespace Utilities::Exceptions
