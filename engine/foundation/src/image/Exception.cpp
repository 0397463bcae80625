#include "foundation/image/Exception.h"

namespace core {

Exception::Exception(const std::string& message, const char* file, const char* function, int line)
    : m_message(message)
    , m_file(file ? file : "")
    , m_function(function ? function : "")
    , m_line(line)
{
    std::string text = "Error: Velmor core::Exception: ";
    text += m_message.empty() ? std::string("unknown error") : m_message;
    text += "\n      where: ";
    text += m_file.empty() ? std::string("no filename available") : m_file;
    text += " | ";
    text += m_function.empty() ? std::string("unknown function") : m_function;
    text += ":";
    text += std::to_string(m_line);
    m_message = std::move(text);
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    return m_message.c_str();
}

} // namespace core
