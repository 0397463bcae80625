#include "core/kit/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using velmor::Image;
using velmor::Rect;

TEST(ImageTest, SizeIsFourBytesPerPixelOrEmpty)
{
    const std::vector<std::uint8_t> pixels(64 * 4, 0x5A);
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::uint32_t size;
    };
    const Case cases[] = {
        {2, 3, 24},
        {0, 3, 0},
        {3, 0, 0},
        {-2, 3, 0},
        {8, 8, 256},
        // Would wrap the 32-bit size field: refused rather than under-allocated.
        {65536, 16384, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Image image(
            c.size != 0 ? pixels.data() : nullptr, c.width, c.height, 300, Rect{1, 2, 3, 4}, 1.5F);
        EXPECT_EQ(image.getSize(), c.size);
        EXPECT_EQ(image.getData() == nullptr, c.size == 0);
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getDpi(), 300);
    }
}

TEST(ImageTest, OwnsACopyOfThePixels)
{
    std::vector<std::uint8_t> pixels(2 * 3 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i);
    auto first = std::make_unique<Image>(pixels.data(), 2, 3, 200, Rect{0, 1, 2, 2}, -3.0F);
    pixels.assign(pixels.size(), 0);

    Image copy(*first);
    Image assigned;
    assigned = *first;
    first.reset();

    for (const Image* image : {&copy, &assigned}) {
        ASSERT_EQ(image->getSize(), 24U);
        for (std::uint32_t i = 0; i < image->getSize(); ++i)
            ASSERT_EQ(image->getData()[i], i);
        EXPECT_EQ(image->getSelection(), (Rect{0, 1, 2, 2}));
        EXPECT_FLOAT_EQ(image->getRotation(), -3.0F);
    }
}

TEST(ImageTest, DefaultImageIsEmpty)
{
    const Image image;
    EXPECT_EQ(image.getSize(), 0U);
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getSelection(), (Rect{0, 0, 0, 0}));
    Image copy(image);
    EXPECT_EQ(copy.getData(), nullptr);
}

} // namespace
