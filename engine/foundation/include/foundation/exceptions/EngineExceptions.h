#pragma once

#include "foundation/exceptions/BaseException.h"

#include <string>

// The engine exceptions of the operating system and device areas. Each carries its code
// from pb_utilities::ErrorCodes and its message under tag_error_message.
namespace Utilities {
namespace Exceptions {

// Operating-system errors.
class OSException : public BaseException {
public:
    using BaseException::BaseException;
    ~OSException() noexcept override;
};

// A file that should exist does not; code OS_FILE_NOT_FOUND_ERROR (1002).
class FileNotFoundException : public OSException {
public:
    explicit FileNotFoundException(const std::string& message = std::string());
    ~FileNotFoundException() noexcept override;
};

// Errors of the device layer.
class HalException : public BaseException {
public:
    using BaseException::BaseException;
    ~HalException() noexcept override;
};

// Hardware data that cannot be converted; code HAL_CORRUPTED_DATA_ERROR (3001).
class BadUserDataException : public HalException {
public:
    explicit BadUserDataException(const std::string& message = std::string());
    ~BadUserDataException() noexcept override;
};

// Hardware data of an archive version this program does not read; code
// HAL_WRONG_ARCHIVE_VERSION_ERROR (3008).
class WrongArchiveVersionException : public HalException {
public:
    explicit WrongArchiveVersionException(const std::string& message = std::string());
    ~WrongArchiveVersionException() noexcept override;
};

// A replayer has handed out its last recorded frame; code
// HAL_NO_MORE_IMAGES_ERROR (3006). The engine takes it as the end of the
// replayed data.
class NoMoreImagesException : public HalException {
public:
    explicit NoMoreImagesException(const std::string& message = std::string());
    ~NoMoreImagesException() noexcept override;
};

} // namespace Exceptions
} // namespace Utilities
