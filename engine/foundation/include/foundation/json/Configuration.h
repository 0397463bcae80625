#pragma once

#include <Eigen/Core>
#include <rapidjson/fwd.h>

#include <memory>
#include <mutex>
#include <string>

namespace core {

// A thread-safe key/value store over one JSON object held in memory. Values
// are typed by their JSON form: strings, numbers, booleans, 3 x 3 matrices
// (three row arrays of three numbers), 3-vectors (one array of three numbers)
// and nested objects, which can be taken out as stores of their own. Only the
// root object's members are keys; a key ends at its first NUL character.
//
// Reads return false and leave their output untouched when the key is absent
// (silently) or holds another form (with a warning); nothing throws on bad
// content.
class Configuration {
public:
    Configuration();
    // Loads the JSON file at path; a missing, unreadable or malformed file, or
    // one whose root is no object, gives an empty store and an error line. An
    // empty path gives an empty store.
    explicit Configuration(const std::string& path);
    Configuration(const Configuration& other);
    Configuration& operator=(const Configuration& other);
    ~Configuration();

    void clear();
    // Replaces the content by the JSON text. False, with the content kept,
    // when the text does not parse or its root is no object.
    bool parse(const std::string& text);

    bool get(const std::string& key, std::string& out) const;
    // An integer written without fraction or exponent, within 32 bits.
    bool get(const std::string& key, int& out) const;
    // Any number.
    bool get(const std::string& key, double& out) const;
    bool get(const std::string& key, float& out) const;
    bool get(const std::string& key, bool& out) const;
    bool get(const std::string& key, Eigen::Matrix3d& out) const;
    bool get(const std::string& key, Eigen::Vector3d& out) const;
    // A nested object; out's content becomes a copy of it.
    bool get(const std::string& key, Configuration& out) const;
    // The string value of key, or defaultValue.
    std::string get(const std::string& key, const char* defaultValue) const;

    // Adds key, or replaces its value whatever its form, keeping its place.
    void set(const std::string& key, const std::string& value);
    void set(const std::string& key, const char* value);
    void set(const std::string& key, int value);
    void set(const std::string& key, float value);
    void set(const std::string& key, double value);
    void set(const std::string& key, bool value);
    void set(const std::string& key, const Eigen::Matrix3d& value);
    void set(const std::string& key, const Eigen::Vector3d& value);

    // The content as compact JSON text.
    std::string toJson() const;

private:
    // The typed reads and writes share these; the forms of each type are in
    // the source file. readLocked expects m_mutex held.
    template <typename T> bool read(const std::string& key, T& out) const;
    template <typename T> bool readLocked(const std::string& key, T& out) const;
    template <typename T> void write(const std::string& key, const T& value);

    mutable std::mutex m_mutex;
    std::unique_ptr<rapidjson::Document> m_document;
};

} // namespace core
