#pragma once

#include <boost/archive/archive_exception.hpp>

#include <string>

namespace core {

// Failures peculiar to the portable binary form (malformed integers, illegal
// floating-point values, counts that cannot fit in what is left to read).
// Travels as an archive_exception with the framework's "other" code so that
// callers catching archive errors see it too.
class portable_archive_exception : public boost::archive::archive_exception {
public:
    explicit portable_archive_exception(std::string message)
        : boost::archive::archive_exception(other_exception)
        , m_message(std::move(message))
    {
    }
    ~portable_archive_exception() noexcept override = default;

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace core
