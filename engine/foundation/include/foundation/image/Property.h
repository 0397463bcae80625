#pragma once

#include "foundation/image/Exception.h"

#include <map>
#include <memory>
#include <string>

namespace core {

// Base of every image property. A kind has one fixed name, given by a static
// propertyName() and returned again by name(); see PropertyOf for the usual
// way to define one.
class PropertyDefinition {
public:
    virtual std::unique_ptr<PropertyDefinition> clone() const = 0;
    virtual ~PropertyDefinition() = default;
    virtual std::string name() const = 0;
};

// A property kind holding one value. Derived supplies
// `static std::string propertyName()`, for example "core.oal.uv.pointer".
template <typename Derived, typename Value> class PropertyOf : public PropertyDefinition {
public:
    using ValueType = Value;

    PropertyOf() = default;
    explicit PropertyOf(const Value& v)
        : value(v)
    {
    }

    std::unique_ptr<PropertyDefinition> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::string name() const override { return Derived::propertyName(); }

    Value value{};
};

// Separates a kind's name from the instance name inside a property key.
constexpr char kPropertyInstanceSeparator = '\x1b';

inline std::string propertyKey(const std::string& kindName, const std::string& instance)
{
    return kindName + kPropertyInstanceSeparator + instance;
}

// Key -> property, ordered bytewise by key.
class PropertyMap : public std::map<std::string, std::shared_ptr<PropertyDefinition>> {
public:
    using std::map<std::string, std::shared_ptr<PropertyDefinition>>::map;
};

// Holds an image's properties. Copies are deep: every property is cloned, so
// changing a copy's property never reaches the original.
class PropertyContainer {
public:
    PropertyContainer() = default;
    PropertyContainer(const PropertyContainer& other) { copyProperties(other); }
    PropertyContainer& operator=(const PropertyContainer& other)
    {
        copyProperties(other);
        return *this;
    }
    PropertyContainer(PropertyContainer&&) noexcept = default;
    PropertyContainer& operator=(PropertyContainer&&) noexcept = default;
    virtual ~PropertyContainer() = default;

    // The property of kind K under the given instance name, created with its
    // default value when absent.
    template <typename K> K& getOrCreate(const std::string& instance = std::string())
    {
        const std::string key = propertyKey(K::propertyName(), instance);
        auto it = m_properties.find(key);
        if (it == m_properties.end())
            it = m_properties.emplace(key, std::make_shared<K>()).first;
        K* property = dynamic_cast<K*>(it->second.get());
        if (!property)
            QP_CORE_THROW(
                "Cannot dynamic cast, probably two different properties with same name", "getOrCreate");
        return *property;
    }

    template <typename K> void setProperty(const std::string& instance, const K& value)
    {
        getOrCreate<K>(instance) = value;
    }

    template <typename K> void removeProperty(const std::string& instance = std::string())
    {
        m_properties.erase(propertyKey(K::propertyName(), instance));
    }

    // Null when absent or when another kind sits under the key.
    template <typename K> const K* findProperty(const std::string& instance = std::string()) const
    {
        auto it = m_properties.find(propertyKey(K::propertyName(), instance));
        return it == m_properties.end() ? nullptr : dynamic_cast<const K*>(it->second.get());
    }

    // Replaces all own properties by clones of other's.
    void copyProperties(const PropertyContainer& other)
    {
        if (&other == this)
            return;
        PropertyMap copy;
        for (const auto& [key, property] : other.m_properties)
            copy.emplace(key, property ? std::shared_ptr<PropertyDefinition>(property->clone()) : nullptr);
        m_properties.swap(copy);
    }

    const PropertyMap& properties() const { return m_properties; }
    PropertyMap& properties() { return m_properties; }

private:
    PropertyMap m_properties;
};

} // namespace core
