#pragma once

#include <boost/exception/exception.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>

#include <exception>
#include <string>

namespace Utilities {
namespace Exceptions {

// The message of an engine exception travels as Boost error information under
// this tag: `throw ConfigException(code) << tag_error_message("...")`.
using tag_error_message = boost::error_info<struct tag_error_message_, std::string>;

// Base of the engine's exception classes: a Boost exception that is also a
// standard exception, with an error code that the derived class sets. what()
// stays the standard one; the text is the attached message (see message()).
class BaseException : public virtual boost::exception, public virtual std::exception {
public:
    BaseException() = default;
    explicit BaseException(int errorCode, const std::string& message = std::string());
    ~BaseException() noexcept override;

    int errorCode() const { return m_errorCode; }
    void setErrorCode(int errorCode) { m_errorCode = errorCode; }

    // The attached message, or an empty text when none is attached.
    std::string message() const;

private:
    int m_errorCode = 0;
};

// Configuration errors; the configuration sets' attribute exception derives
// from it.
class ConfigException : public BaseException {
public:
    using BaseException::BaseException;
    ~ConfigException() noexcept override;
};

// The message attached under tag_error_message to any Boost exception, or an
// empty text: for handlers that catch boost::exception in general.
std::string errorMessage(const boost::exception& e);

} // namespace Exceptions
} // namespace Utilities
