#pragma once

#include <exception>
#include <string>

namespace core {

// The exception of the engine's image and property types. Its what() text
// names the throw site, so a log line alone tells where misuse happened.
class Exception : public std::exception {
public:
    Exception(const std::string& message, const char* file, const char* function, int line);
    ~Exception() override;

    const char* what() const noexcept override;

    const std::string& file() const { return m_file; }
    const std::string& function() const { return m_function; }
    int line() const { return m_line; }

private:
    std::string m_message;
    std::string m_file;
    std::string m_function;
    int m_line;
};

} // namespace core

// Throws core::Exception with the current file and line; the function name is
// given explicitly because it is part of the message callers see.
#define QP_CORE_THROW(message, function) throw ::core::Exception((message), __FILE__, (function), __LINE__)
