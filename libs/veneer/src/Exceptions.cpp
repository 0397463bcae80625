/*
 * Builds an exception hierarchy in which each object carries an integer code as a member and its
 * text as Boost error info. The derived constructors only choose the code and pass the text up to
 * BaseException, and reading the text goes through errorMessage.
 */
#include "veneer/Exceptions.h"

namespace pb_utilities {
namespace Exceptions {

namespace {
// An empty text is not attached, so a reader finds no error info rather than an empty one; both
// read as an empty string.
void attachMessage(boost::exception& e, const std::string& message)
{
    if (!message.empty())
        e << tag_error_message(message);
}
} // namespace

BaseException::BaseException()
    : m_errorCode(ErrorCodes::UNCLASSIFIED_GENERIC_ERROR)
{
}

BaseException::BaseException(int errorCode, const std::string& message)
    : m_errorCode(errorCode)
{
    attachMessage(*this, message);
}

BaseException::~BaseException() noexcept = default;

std::string BaseException::message() const
{
    return errorMessage(*this);
}

OSException::OSException()
    : BaseException(ErrorCodes::OS_GENERIC_ERROR)
{
}

OSException::OSException(int errorCode, const std::string& message)
    : BaseException(errorCode, message)
{
}

OSException::~OSException() noexcept = default;

DivideByZeroException::DivideByZeroException(const std::string& message)
    : OSException(ErrorCodes::OS_DIVIDE_BY_ZERO_ERROR, message)
{
}

DivideByZeroException::~DivideByZeroException() noexcept = default;

ConfigException::ConfigException()
    : BaseException(ErrorCodes::CONFIG_GENERIC_ERROR)
{
}

ConfigException::ConfigException(int errorCode, const std::string& message)
    : BaseException(errorCode, message)
{
}

ConfigException::~ConfigException() noexcept = default;

ConfigAttributeException::ConfigAttributeException(const std::string& message)
    : ConfigException(ErrorCodes::CONFIG_ATTRIBUTE_ERROR, message)
{
}

ConfigAttributeException::~ConfigAttributeException() noexcept = default;

std::string errorMessage(const boost::exception& e)
{
    // The pointer leads into the exception's own data and is null when no text was attached, hence
    // the copy returned by value.
    const std::string* text = boost::get_error_info<tag_error_message>(e);
    return text ? *text : std::string();
}

} // namespace Exceptions
} // namespace pb_utilities
