/*
 * Checks that image_cast turns each supported kind of image into a raw view on the same pixels,
 * and what else the view takes along. A managed image yields a view with the full region and no
 * properties, whereas a raw reference passes on its region and clones of its properties. An
 * unsuitable element type or a null image is logged and then thrown as an Exception.
 */
#include "image/TestProperties.h"

#include <testsupport/RecordingLog.h>

#include <foundation/image/Exception.h>
#include <foundation/image/ImageCast.h>
#include <foundation/image/ImageCvMat.h>
#include <foundation/image/ImageRawManaged.h>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

using namespace core;

TEST(ImageCast, ManagedImageGivesAFreshFullView)
{
    auto managed = std::make_shared<ImageRawManaged<uchar4>>(Size{16, 8, 1}, EColorFormat_BGRA);
    // The region and the property are set only to show that the view takes over neither.
    managed->setRoi(Rect{2, 3, 4, 5});
    managed->getOrCreate<LabelProperty>().value = "x";
    const auto view = image_cast<ImageRawRefUChar4>(managed);
    EXPECT_EQ(view.pixel(0, 0), managed->pixel(0, 0));
    EXPECT_EQ(view.bytesPerLine(), managed->bytesPerLine());
    EXPECT_EQ(view.size(), managed->size());
    EXPECT_EQ(view.colorFormat(), EColorFormat_BGRA);
    EXPECT_EQ(view.roi(), (Rect{0, 0, 16, 8}));
    EXPECT_TRUE(view.properties().empty());
}

TEST(ImageCast, RawRefKeepsRoiAndClonesProperties)
{
    std::vector<uchar4> pixels(32);
    // The pitch is in bytes: 8 pixels of 4 bytes make 32.
    ImageRawRef<uchar4> source(pixels.data(), Size{8, 4, 1}, 32, EColorFormat_RGBA);
    source.setRoi(Rect{1, 1, 2, 2});
    source.getOrCreate<LabelProperty>().value = "kept";
    auto view = image_cast<ImageRawRefUChar4>(&source);
    EXPECT_EQ(view.pixel(0, 0), pixels.data());
    EXPECT_EQ(view.roi(), (Rect{1, 1, 2, 2}));
    // Row 1, column 1 with 8 pixels per row is element 1 * 8 + 1 = 9.
    EXPECT_EQ(view.roiData(), pixels.data() + 9);
    view.getOrCreate<LabelProperty>().value = "changed";
    EXPECT_EQ(source.findProperty<LabelProperty>()->value, "kept");
}

TEST(ImageCast, CvMatImageGivesAViewOfTheMatrix)
{
    cv::Mat matrix(6, 5, CV_8UC3, cv::Scalar(1, 2, 3));
    auto image = createImageCvMatFromMat(matrix);
    const auto view = image_cast<ImageRawRefUChar3>(image);
    // Equal addresses prove that the matrix was wrapped and not copied.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(const_cast<uchar3*>(view.pixel(0, 0))), matrix.data);
    EXPECT_EQ(view.bytesPerLine(), matrix.step[0]);
    EXPECT_EQ(view.colorFormat(), EColorFormat_BGR);
}

TEST(ImageCast, RefusesOtherElementTypesAndNull)
{
    auto managed = std::make_shared<ImageRawManaged<uchar3>>(Size{4, 4, 1}, EColorFormat_BGR);
    testsupport::RecordingLog log;
    try {
        image_cast<ImageRawRefUChar1>(managed);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.function(), "cast");
        EXPECT_NE(std::string(e.what()).find("Cannot convert!"), std::string::npos);
    }
    // The typed null picks the pointer overload, which a bare nullptr would not do reliably.
    EXPECT_THROW(image_cast<ImageRawRefUChar4>(static_cast<ImageBase*>(nullptr)), Exception);
    // Each refused cast logs once, so the two attempts leave two entries.
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Cannot convert!", "Cannot convert!"}));
    EXPECT_EQ(log.messages().front().tag, "./core/image/image_cast");
}
