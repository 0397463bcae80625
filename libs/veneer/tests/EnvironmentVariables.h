#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Sets environment variables for its lifetime (an empty optional unsets
// one) and restores what was there before.
class EnvironmentVariables {
public:
    EnvironmentVariables() = default;
    EnvironmentVariables(const EnvironmentVariables&) = delete;
    EnvironmentVariables& operator=(const EnvironmentVariables&) = delete;
    ~EnvironmentVariables()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    void set(const std::string& name, const std::optional<std::string>& value)
    {
        if (m_saved.count(name) == 0) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    // The locale variables that decide the user's language.
    void setLocale(const std::optional<std::string>& language, const std::optional<std::string>& lang)
    {
        set("LANGUAGE", language);
        set("LC_ALL", std::nullopt);
        set("LC_MESSAGES", std::nullopt);
        set("LANG", lang);
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
