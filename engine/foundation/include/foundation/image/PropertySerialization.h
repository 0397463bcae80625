#pragma once

// Boost.Serialization of image geometry and properties. Property kinds
// serialise base_object<core::PropertyDefinition> plus their own value and
// register themselves with BOOST_CLASS_EXPORT.

#include "foundation/image/PixelTypes.h"
#include "foundation/image/Property.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

BOOST_SERIALIZATION_ASSUME_ABSTRACT(core::PropertyDefinition)
BOOST_CLASS_VERSION(core::PropertyContainer, 0)
BOOST_CLASS_VERSION(core::PropertyMap, 1)
BOOST_CLASS_VERSION(core::PropertyDefinition, 0)

namespace boost {
namespace serialization {

template <class Archive> void serialize(Archive& ar, core::Rect& rect, const unsigned int /*version*/)
{
    ar& make_nvp("x", rect.x);
    ar& make_nvp("y", rect.y);
    ar& make_nvp("width", rect.width);
    ar& make_nvp("height", rect.height);
}

template <class Archive> void serialize(Archive& ar, core::Size& size, const unsigned int /*version*/)
{
    ar& make_nvp("width", size.width);
    ar& make_nvp("height", size.height);
    ar& make_nvp("layers", size.layers);
}

template <class Archive>
void serialize(Archive& /*ar*/, core::PropertyDefinition& /*property*/, const unsigned int /*version*/)
{
}

template <class Archive>
void serialize(Archive& ar, core::PropertyContainer& container, const unsigned int /*version*/)
{
    ar& make_nvp("properties", container.properties());
}

template <class Archive> void save(Archive& ar, const core::PropertyMap& map, const unsigned int /*version*/)
{
    collection_size_type count(map.size());
    ar << make_nvp("count", count);
    for (const auto& [key, property] : map) {
        ar << make_nvp("key", key);
        ar << make_nvp("property", property);
    }
}

template <class Archive> void load(Archive& ar, core::PropertyMap& map, const unsigned int version)
{
    map.clear();
    collection_size_type count;
    ar >> make_nvp("count", count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string key;
        std::shared_ptr<core::PropertyDefinition> property;
        ar >> make_nvp("key", key);
        try {
            ar >> make_nvp("property", property);
        } catch (const boost::archive::archive_exception& e) {
            throw boost::archive::archive_exception(e.code, ("property " + key).c_str());
        }
        if (version == 0 && property) {
            // Old maps keyed by instance name, or by the kind's own name for
            // the default instance.
            const std::string kind = property->name();
            key = core::propertyKey(kind, key == kind ? std::string() : key);
        }
        map[key] = std::move(property);
    }
}

template <class Archive> void serialize(Archive& ar, core::PropertyMap& map, const unsigned int version)
{
    split_free(ar, map, version);
}

} // namespace serialization
} // namespace boost
