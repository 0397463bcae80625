/*
 * Gives configuration errors the code CONFIG_ATTRIBUTE_ERROR and hands their text on in the local
 * 8-bit encoding.
 */
#include "config/ConfigAttributeException.h"

#include "veneer/ErrorCodes.h"

namespace Utilities::Exceptions {

ConfigAttributeException::ConfigAttributeException(const QString& message)
    : ConfigException(pb_utilities::ErrorCodes::CONFIG_ATTRIBUTE_ERROR, message.toLocal8Bit().toStdString())
{
}

} // namespace Utilities::Exceptions
