#pragma once

#include <string>

namespace testsupport {

// Sets one environment variable for the object's lifetime and restores its
// previous value (or its absence) afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    bool m_wasSet;
    std::string m_previous;
};

} // namespace testsupport
