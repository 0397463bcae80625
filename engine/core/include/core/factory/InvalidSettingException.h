#pragma once

#include <foundation/exceptions/BaseException.h>

#include <string>

namespace Utilities {
namespace Exceptions {

// A setting holds a value the engine cannot use; code
// CONFIG_INVALID_SETTING_ERROR (6002).
class InvalidSettingException : public ConfigException {
public:
    static constexpr int kErrorCode = 6002;

    explicit InvalidSettingException(const std::string& message = std::string());
    ~InvalidSettingException() noexcept override;
};

} // namespace Exceptions
} // namespace Utilities
