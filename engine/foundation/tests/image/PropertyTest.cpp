/*
 * Checks the container that holds properties by kind and instance name, and its round trip through
 * Boost text archives. An entry's key joins both names, and lookups use it together with the
 * requested type, so a clash of kinds is detected. Copies clone the entries. Loading replaces the
 * old content, converts keys of version 0, and adds the key of a failing entry to the error.
 */
#include "image/TestProperties.h"

#include <foundation/image/Exception.h>
#include <foundation/image/ImageRawRef.h>
#include <foundation/image/PropertySerialization.h>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/export.hpp>

#include <gtest/gtest.h>

#include <sstream>

// Registers the class names with Boost, so that archives can save and recreate these objects
// through base class pointers. The archive headers must be included above for this to cover their
// types.
BOOST_CLASS_EXPORT(LabelProperty)
BOOST_CLASS_EXPORT(CountProperty)

using namespace core;

TEST(PropertyContainer, GetOrCreateByKindAndInstance)
{
    PropertyContainer c;
    LabelProperty& first = c.getOrCreate<LabelProperty>();
    first.value = "a";
    // A second call finds the existing entry and returns the same object.
    EXPECT_EQ(&c.getOrCreate<LabelProperty>(), &first);
    c.getOrCreate<LabelProperty>("second").value = "b";
    EXPECT_EQ(c.properties().size(), 2u);
    // The key is the kind's name, the separator character 0x1b, then the instance name.
    EXPECT_EQ(c.properties().count(std::string("test.label\x1b") + "second"), 1u);
    EXPECT_EQ(c.findProperty<LabelProperty>()->value, "a");

    c.setProperty("", CountProperty(3));
    EXPECT_EQ(c.getOrCreate<CountProperty>().value, 3);
    c.removeProperty<CountProperty>();
    // Removing an instance that does not exist does nothing.
    c.removeProperty<CountProperty>("absent");
    EXPECT_EQ(c.findProperty<CountProperty>(), nullptr);
}

TEST(PropertyContainer, AnotherKindUnderTheSameNameThrowsAndChangesNothing)
{
    PropertyContainer c;
    c.getOrCreate<LabelProperty>().value = "kept";
    try {
        // ImpostorProperty uses the same kind name as LabelProperty, so it finds that entry under
        // its key, and the cast to the requested type fails.
        c.getOrCreate<ImpostorProperty>();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.function(), "getOrCreate");
        EXPECT_NE(std::string(e.what()).find(
                      "Cannot dynamic cast, probably two different properties with same name"),
            std::string::npos);
    }
    EXPECT_EQ(c.properties().size(), 1u);
    EXPECT_EQ(c.findProperty<LabelProperty>()->value, "kept");
}

TEST(PropertyContainer, CopiesAreDeep)
{
    PropertyContainer source;
    source.getOrCreate<LabelProperty>().value = "original";
    // Copying onto itself must not clear the entries before they are read.
    source.copyProperties(source);
    EXPECT_EQ(source.properties().size(), 1u);

    std::uint8_t pixel[4] = {};
    ImageRawRef<uchar4> image(reinterpret_cast<uchar4*>(pixel), Size{1, 1, 1}, 4, EColorFormat_BGRA);
    image.copyProperties(source);
    // The image's copy constructor clones the properties as well, while both images refer to the
    // same pixel.
    ImageRawRef<uchar4> copy(image);
    copy.getOrCreate<LabelProperty>().value = "changed";
    EXPECT_EQ(image.findProperty<LabelProperty>()->value, "original");
    EXPECT_EQ(source.findProperty<LabelProperty>()->value, "original");
}

TEST(PropertySerialization, MapRoundTripsThroughAnArchive)
{
    PropertyContainer source;
    source.getOrCreate<LabelProperty>().value = "page";
    source.getOrCreate<LabelProperty>("other").value = "cover";
    source.getOrCreate<CountProperty>().value = 12;
    std::stringstream stream;
    {
        // The scope destroys the output archive, and so completes its output, before the stream is
        // read.
        boost::archive::text_oarchive out(stream);
        const PropertyContainer& constSource = source;
        out << constSource;
    }
    PropertyContainer loaded;
    // An entry missing from the archive, which would make four if loading merged instead of
    // replacing.
    loaded.getOrCreate<CountProperty>("stale").value = 1;
    {
        boost::archive::text_iarchive in(stream);
        in >> loaded;
    }
    ASSERT_EQ(loaded.properties().size(), 3u) << "loading clears the map first";
    EXPECT_EQ(loaded.findProperty<LabelProperty>()->value, "page");
    EXPECT_EQ(loaded.findProperty<LabelProperty>("other")->value, "cover");
    EXPECT_EQ(loaded.findProperty<CountProperty>()->value, 12);
}

TEST(PropertySerialization, OldMapsKeyedByInstanceNameAreRekeyed)
{
    // Version 0 keyed entries by instance name, or by the kind's name for the
    // default instance.
    PropertyMap old;
    old["test.label"] = std::make_shared<LabelProperty>("default");
    old["left"] = std::make_shared<LabelProperty>("named");
    std::stringstream stream;
    {
        boost::archive::text_oarchive out(stream);
        // Calls the function directly with version 0, so the keys are written as they stand, in
        // the old form.
        boost::serialization::save(out, old, 0);
    }
    PropertyMap loaded;
    boost::archive::text_iarchive in(stream);
    boost::serialization::load(in, loaded, 0);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.count(propertyKey("test.label", "")), 1u);
    // The old key held only the instance name, so the kind has to be taken from the loaded object:
    // "left" becomes "test.label" plus "left".
    EXPECT_EQ(loaded.count(propertyKey("test.label", "left")), 1u);
}

TEST(PropertySerialization, AFailingEntryNamesItsKey)
{
    PropertyContainer source;
    source.getOrCreate<LabelProperty>("cut").value = "x";
    std::stringstream stream;
    {
        boost::archive::text_oarchive out(stream);
        const PropertyContainer& constSource = source;
        out << constSource;
    }
    // A kind this program does not know.
    std::string text = stream.str();
    const std::size_t kind = text.find("LabelProperty");
    ASSERT_NE(kind, std::string::npos);
    // Replaces a single letter, because text archives store the length of a string in front of it
    // and the rest must stay readable. The class name then matches no registered class, and Boost
    // throws while loading this entry.
    text[kind] = 'M';
    std::stringstream unknown(text);
    PropertyContainer loaded;
    boost::archive::text_iarchive in(unknown);
    try {
        in >> loaded;
        FAIL() << "no exception";
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("property ") + propertyKey("test.label", "cut")),
            std::string::npos)
            << e.what();
    }
}

TEST(PropertySerialization, GeometryRoundTrips)
{
    std::stringstream stream;
    // The negative x shows that the sign of a coordinate survives.
    const Rect rect{-3, 4, 5, 6};
    const Size size{640, 480, 1};
    {
        boost::archive::text_oarchive out(stream);
        out << rect << size;
    }
    Rect r;
    Size s;
    boost::archive::text_iarchive in(stream);
    in >> r >> s;
    EXPECT_EQ(r, rect);
    EXPECT_EQ(s, size);
}
