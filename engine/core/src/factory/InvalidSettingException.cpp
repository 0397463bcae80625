/*
 * An exception for invalid settings, built on ConfigException with a fixed error code, so callers
 * supply only the message.
 */
#include "core/factory/InvalidSettingException.h"

namespace Utilities {
namespace Exceptions {

InvalidSettingException::InvalidSettingException(const std::string& message)
    : ConfigException(kErrorCode, message)
{
}

InvalidSettingException::~InvalidSettingException() noexcept = default;

} // namespace Exceptions
} // namespace Utilities
