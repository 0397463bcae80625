#pragma once

#include <stdexcept>
#include <string>

namespace adminhelper {

// An argument the helper will not act on (exit code kExitRefused). Thrown
// before anything is changed, or after what was begun has been undone.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation that could not be done (exit code kExitFailed).
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Failure naming what failed and the system's reason (errno).
[[noreturn]] void failWithErrno(const std::string& what);

} // namespace adminhelper
