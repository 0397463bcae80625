#pragma once

#include "foundation/exceptions/BaseException.h"

#include <string>

namespace Utilities {
namespace Exceptions {

// A setting handed to an engine object lies outside what the object accepts.
// Carries CONFIG_INVALID_SETTING_ERROR (6002) unless a code is given.
class InvalidSettingException : public ConfigException {
public:
    explicit InvalidSettingException(const std::string& message = std::string());
    InvalidSettingException(const std::string& message, int errorCode);
    ~InvalidSettingException() noexcept override;
};

} // namespace Exceptions
} // namespace Utilities
