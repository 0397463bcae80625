/*
 * Sends a texture through Boost archives by shared pointer and checks what arrives. The image
 * description, its region of interest and the linked second-plane texture must survive, while the
 * loaded texture starts without a GL name and dirty, ready for a first upload. No GL call is made
 * here.
 */
#include "render/gl/TextureSerialization.h"
#include "foundation/image/ImageRawManaged.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

template <class OArchive, class IArchive>
std::shared_ptr<oal::Texture2D> roundTrip(const std::shared_ptr<oal::Texture2D>& texture)
{
    std::stringstream stream;
    {
        // The inner scope destroys the output archive before reading starts, because an archive
        // may write its last data only in its destructor.
        OArchive out(stream);
        out << texture;
    }
    std::shared_ptr<oal::Texture2D> loaded;
    IArchive in(stream);
    in >> loaded;
    return loaded;
}

TEST(TextureSerializationTest, ImagePartAndSecondPlaneLinkSurviveAnArchive)
{
    auto source
        = std::make_shared<core::ImageRawManagedUChar3>(core::Size{12, 10, 1}, core::EColorFormat_BGR);
    // An offset part of the 12 x 10 image, so that a loader which resets the region to the full
    // size is noticed.
    source->setRoi(core::Rect{1, 2, 8, 6});
    auto texture = std::make_shared<oal::Texture2D>(source);
    auto chroma = std::make_shared<oal::Texture2D>();
    chroma->setSize(6, 5);
    texture->getOrCreate<oal::PropertyUvPointer>().value = chroma;

    using Loader = std::shared_ptr<oal::Texture2D> (*)(const std::shared_ptr<oal::Texture2D>&);
    // Function pointers let one loop run both template instances.
    const std::pair<const char*, Loader> archives[] = {
        {"text", &roundTrip<boost::archive::text_oarchive, boost::archive::text_iarchive>},
        {"binary", &roundTrip<boost::archive::binary_oarchive, boost::archive::binary_iarchive>},
    };
    for (const auto& [name, load] : archives) {
        SCOPED_TRACE(name);
        std::shared_ptr<oal::Texture2D> loaded = load(texture);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->pixelType(), core::EPixelType_uchar3);
        EXPECT_EQ(loaded->colorFormat(), core::EColorFormat_BGR);
        EXPECT_EQ(loaded->size(), (core::Size{12, 10, 1}));
        EXPECT_EQ(loaded->roi(), (core::Rect{1, 2, 8, 6}));
        EXPECT_EQ(loaded->textureId(), 0u) << "no GL state travels";
        EXPECT_TRUE(loaded->isDirty());
        const oal::PropertyUvPointer* uv = loaded->findProperty<oal::PropertyUvPointer>();
        // Checks the property and then its pointer, as the next line dereferences both.
        ASSERT_TRUE(uv && uv->value);
        EXPECT_EQ(uv->value->size(), (core::Size{6, 5, 1}));
    }
}

} // namespace
