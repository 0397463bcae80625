#include "testsupport/GlTestContext.h"

#include "render/gl/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using testsupport::GlTest;

// A frame of a gray plane followed by a chroma plane, as video decoders give
// them; 52 stands for a chroma plane of interleaved pairs at half the height,
// 60 for one byte per pair of pixels at full height.
class TwoPlaneFrame : public core::ImageBase, public oal::TwoPlaneImage {
public:
    TwoPlaneFrame(std::uint32_t width, std::uint32_t height, std::int32_t order)
        : core::ImageBase(core::EPixelType(50), core::EColorFormat(order), core::Size{width, height, 1})
        , m_gray(std::size_t(width) * height)
        , m_chroma(std::size_t(width) * height)
    {
        for (std::size_t i = 0; i < m_gray.size(); ++i)
            m_gray[i] = std::uint8_t(i * 3);
    }
    std::uint64_t bytesPerLine() const override { return width(); }
    std::uint64_t pixelsPerLine() const override { return width(); }
    std::uint32_t bitsPerPixel() const override { return 8; }
    void* firstPlaneData() override { return m_gray.data(); }
    void* secondPlaneData() override { return m_chroma.data(); }
    std::uint64_t secondPlaneBytesPerLine() const override { return width(); }

    const std::vector<std::uint8_t>& gray() const { return m_gray; }

private:
    std::vector<std::uint8_t> m_gray;
    std::vector<std::uint8_t> m_chroma;
};

class TwoPlaneTextureTest : public GlTest { };

TEST_F(TwoPlaneTextureTest, SecondPlaneGetsATextureOfItsOwn)
{
    struct Case {
        std::int32_t order;
        core::EPixelType chromaType;
        core::Size chromaSize;
    };
    const Case cases[] = {
        {52, core::EPixelType_uchar2, core::Size{8, 4, 1}},
        {60, core::EPixelType_uchar1, core::Size{8, 8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        auto frame = std::make_shared<TwoPlaneFrame>(16, 8, c.order);
        auto texture = std::make_shared<oal::Texture2D>(frame);
        EXPECT_EQ(texture->getInternalFormat(), GLenum(GL_LUMINANCE));
        EXPECT_EQ(texture->pixelType(), 50);
        const oal::PropertyUvPointer* uv = texture->findProperty<oal::PropertyUvPointer>();
        ASSERT_TRUE(uv && uv->value);
        const std::shared_ptr<oal::Texture2D> chroma = uv->value;
        EXPECT_EQ(chroma->pixelType(), c.chromaType);
        EXPECT_EQ(chroma->size(), c.chromaSize);
        EXPECT_EQ(chroma->getImage()->pixelType(), c.chromaType);

        // A second frame reuses the chroma texture unless the frame's own
        // properties replace the texture's.
        texture->setImage(std::make_shared<TwoPlaneFrame>(16, 8, c.order), false);
        EXPECT_EQ(texture->findProperty<oal::PropertyUvPointer>()->value, chroma);

        // The gray plane is what the texture itself holds.
        texture->setImage(frame, false);
        texture->bind();
        texture->unbind();
        texture->setInternalFormat(GL_LUMINANCE);
        texture->download();
        ASSERT_TRUE(texture->getImage());
        auto& gray = dynamic_cast<core::Image<core::uchar1>&>(*texture->getImage());
        EXPECT_EQ(std::memcmp(gray.pixel(0, 0), frame->gray().data(), frame->gray().size()), 0);
    }
}

} // namespace
