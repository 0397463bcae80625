#pragma once

// Archiving of textures and of the second-plane link between them. An
// archived texture carries its image part only (properties, pixel type, pixel
// order, size, region of interest); its GL state is made again when the
// loaded texture is first bound in a context. Both kinds are registered with
// Boost's text and binary archives.

#include "foundation/image/PropertySerialization.h"
#include "render/gl/Texture2D.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_free.hpp>

BOOST_CLASS_EXPORT_KEY2(oal::PropertyUvPointer, "oal::PropertyUvPointer")
BOOST_CLASS_EXPORT_KEY2(oal::Texture2D, "oal::Texture2D")
BOOST_CLASS_VERSION(oal::Texture2D, 0)

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, oal::PropertyUvPointer& property, const unsigned int /*version*/)
{
    ar& make_nvp("definition", base_object<core::PropertyDefinition>(property));
    ar& make_nvp("texture", property.value);
}

template <class Archive> void save(Archive& ar, const oal::Texture2D& texture, const unsigned int /*version*/)
{
    const std::int32_t pixelType = texture.pixelType();
    const std::int32_t order = texture.colorFormat();
    const core::Size size = texture.size();
    const core::Rect roi = texture.roi();
    ar << make_nvp("properties", texture.properties());
    ar << make_nvp("pixelType", pixelType);
    ar << make_nvp("pixelOrder", order);
    ar << make_nvp("size", size);
    ar << make_nvp("roi", roi);
}

template <class Archive> void load(Archive& ar, oal::Texture2D& texture, const unsigned int /*version*/)
{
    std::int32_t pixelType = 0;
    std::int32_t order = 0;
    core::Size size;
    core::Rect roi;
    ar >> make_nvp("properties", texture.properties());
    ar >> make_nvp("pixelType", pixelType);
    ar >> make_nvp("pixelOrder", order);
    ar >> make_nvp("size", size);
    ar >> make_nvp("roi", roi);
    texture.restoreImagePart(core::EPixelType(pixelType), core::EColorFormat(order), size, roi);
}

} // namespace serialization
} // namespace boost

BOOST_SERIALIZATION_SPLIT_FREE(oal::Texture2D)
