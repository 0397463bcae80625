#pragma once

#include "foundation/exceptions/BaseException.h"

// The engine exceptions of the processing core (tracking, registration and
// the stages around them). Each carries its code from pb_utilities::ErrorCodes.
namespace Utilities {
namespace Exceptions {

// Errors of the engine core.
class CoreException : public BaseException {
public:
    using BaseException::BaseException;
    ~CoreException() noexcept override;
};

// A caller passed an argument the operation cannot work with (for instance a
// frame that is not in the pose graph); code CORE_INPUT_ARGUMENT_ERROR (4004).
class InputArgumentException : public CoreException {
public:
    explicit InputArgumentException(const std::string& message = std::string());
    ~InputArgumentException() noexcept override;
};

} // namespace Exceptions
} // namespace Utilities
