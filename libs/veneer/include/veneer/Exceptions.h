#pragma once

#include "veneer/ErrorCodes.h"
#include "veneer/VeneerExport.h"

#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

#include <exception>
#include <string>

namespace pb_utilities {
namespace Exceptions {

// The message of an exception of this family travels as Boost error
// information under this tag: `throw SomeException() << tag_error_message("...")`.
using tag_error_message = boost::error_info<struct tag_error_message_, std::string>;

// Root of the family: a Boost exception that is also a standard exception and
// carries one of the codes of pb_utilities::ErrorCodes. what() is the standard
// one; the text is in the attached message (see message()).
class VENEER_EXPORT BaseException : public virtual boost::exception, public virtual std::exception {
public:
    BaseException();
    explicit BaseException(int errorCode, const std::string& message = std::string());
    ~BaseException() noexcept override;

    int errorCode() const { return m_errorCode; }
    void setErrorCode(int errorCode) { m_errorCode = errorCode; }

    // The attached message, or an empty text when none is attached.
    std::string message() const;

private:
    int m_errorCode;
};

// Operating-system errors; default code OS_GENERIC_ERROR.
class VENEER_EXPORT OSException : public BaseException {
public:
    OSException();
    explicit OSException(int errorCode, const std::string& message = std::string());
    ~OSException() noexcept override;
};

// A division by zero; code OS_DIVIDE_BY_ZERO_ERROR.
class VENEER_EXPORT DivideByZeroException : public OSException {
public:
    explicit DivideByZeroException(const std::string& message = std::string());
    ~DivideByZeroException() noexcept override;
};

// Configuration errors; default code CONFIG_GENERIC_ERROR.
class VENEER_EXPORT ConfigException : public BaseException {
public:
    ConfigException();
    explicit ConfigException(int errorCode, const std::string& message = std::string());
    ~ConfigException() noexcept override;
};

// A setting of the wrong type or out of its range; code CONFIG_ATTRIBUTE_ERROR.
class VENEER_EXPORT ConfigAttributeException : public ConfigException {
public:
    explicit ConfigAttributeException(const std::string& message = std::string());
    ~ConfigAttributeException() noexcept override;
};

// The message attached to any Boost exception under tag_error_message, or an
// empty text: for handlers that catch boost::exception in general.
VENEER_EXPORT std::string errorMessage(const boost::exception& e);

} // namespace Exceptions
} // namespace pb_utilities
