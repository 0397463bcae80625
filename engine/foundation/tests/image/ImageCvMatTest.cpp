/*
 * Checks the bridge between cv::Mat and the image classes in both directions. Wrapping a matrix
 * shares its pixels through OpenCV's reference count, except for 16-bit gray, which is converted
 * to float. Going back, createMatFromImage only borrows the pixels, so the image must outlive the
 * matrix. Unsupported element types throw on the way in but give an empty matrix on the way out.
 */
#include <foundation/image/CvBridge.h>
#include <foundation/image/Exception.h>
#include <foundation/image/ImageCvMat.h>
#include <foundation/image/ImageRawManaged.h>

#include <gtest/gtest.h>
#include <testsupport/RecordingLog.h>

#include <opencv2/core.hpp>

using namespace core;

struct MatRow {
    int cvType;
    EPixelType pixelType;
    EColorFormat colorFormat;
};

// The colour format follows from the channel count alone: 1 is gray, 3 is BGR, 4 is BGRA, and 2
// has no format.
TEST(ImageCvMat, WrapsEveryElementTypeSharingThePixels)
{
    const MatRow rows[] = {
        {CV_8UC1, EPixelType_uchar1, EColorFormat_Gray},
        {CV_8UC2, EPixelType_uchar2, EColorFormat_Unset},
        {CV_8UC3, EPixelType_uchar3, EColorFormat_BGR},
        {CV_8UC4, EPixelType_uchar4, EColorFormat_BGRA},
        {CV_32FC1, EPixelType_float1, EColorFormat_Gray},
        {CV_32FC2, EPixelType_float2, EColorFormat_Unset},
        {CV_32FC3, EPixelType_float3, EColorFormat_BGR},
        {CV_32FC4, EPixelType_float4, EColorFormat_BGRA},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cvType);
        // cv::Mat takes rows before columns, so this matrix is 7 wide and 3 high.
        cv::Mat matrix(3, 7, row.cvType);
        auto image = createImageCvMatFromMat(matrix);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelType(), row.pixelType);
        EXPECT_EQ(image->colorFormat(), row.colorFormat);
        EXPECT_EQ(image->size(), (Size{7, 3, 1}));
        EXPECT_EQ(image->roi(), (Rect{0, 0, 7, 3}));
        EXPECT_EQ(image->bytesPerLine(), matrix.step[0]);
        EXPECT_EQ(image->bitsPerPixel(), 8 * matrix.elemSize());
        EXPECT_TRUE(image->isContinuous());
        // One reference belongs to the local matrix, the other to the image.
        EXPECT_EQ(matrix.u->refcount, 2) << "shared, not copied";
    }
}

// The conversion divides by 65535, so the two ends of the 16-bit range land on 0 and 1. The result
// has a different element type and therefore cannot share the source's pixels.
TEST(ImageCvMat, SixteenBitGrayBecomesFloatInZeroToOne)
{
    cv::Mat matrix(1, 2, CV_16UC1);
    matrix.at<std::uint16_t>(0, 0) = 0;
    matrix.at<std::uint16_t>(0, 1) = 65535;
    auto image = createImageCvMatFromMat(matrix);
    auto* typed = dynamic_cast<ImageCvMat<float1>*>(image.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->colorFormat(), EColorFormat_Gray);
    EXPECT_FLOAT_EQ(typed->pixel(0, 0)->x, 0.0f);
    EXPECT_FLOAT_EQ(typed->pixel(1, 0)->x, 1.0f);
}

TEST(ImageCvMat, RefusesOtherTypes)
{
    for (int type : {CV_16UC3, CV_64FC1, CV_8SC1})
        EXPECT_THROW(createImageCvMatFromMat(cv::Mat(2, 2, type)), Exception) << type;

    cv::Mat bgr(4, 4, CV_8UC3);
    try {
        ImageCvMat<uchar4> image(bgr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.function(), "ImageCvMat");
    }
    // The failed constructor must not keep a reference to the matrix.
    EXPECT_EQ(bgr.u->refcount, 1);
}

TEST(ImageCvMat, RegionOfALargerMatrixIsNotContinuous)
{
    cv::Mat whole(10, 10, CV_8UC3);
    cv::Mat region = whole(cv::Rect(2, 2, 4, 5));
    ImageCvMat<uchar3> image(region);
    EXPECT_FALSE(image.isContinuous());
    // The region is 4 pixels wide but keeps the pitch of the whole matrix, 30 bytes, which is 10
    // pixels of 3 bytes.
    EXPECT_EQ(image.pixelsPerLine(), 10u);
    // pixel takes x before y, so (1, 2) is row 2 of the region, one 3-byte pixel in.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(image.pixel(1, 2)), region.ptr(2) + 3);
}

TEST(CreateMatFromImage, BorrowsEightBitPixels)
{
    auto managed = std::make_shared<ImageRawManaged<uchar4>>(Size{5, 3, 1}, EColorFormat_BGRA);
    cv::Mat matrix = createMatFromImage(managed);
    EXPECT_EQ(matrix.type(), CV_8UC4);
    EXPECT_EQ(matrix.cols, 5);
    EXPECT_EQ(matrix.rows, 3);
    EXPECT_EQ(matrix.data, reinterpret_cast<std::uint8_t*>(managed->pixel(0, 0)));
    EXPECT_EQ(matrix.u, nullptr) << "no reference counting of borrowed pixels";

    auto floats = std::make_shared<ImageRawManaged<float1>>(Size{5, 3, 1}, EColorFormat_Gray);
    testsupport::RecordingLog log;
    EXPECT_TRUE(createMatFromImage(floats).empty());
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Could not convert!"}));
    EXPECT_EQ(log.messages().front().tag, "./core/image/image_cv_mat");
    // Comes after the log checks, so the test leaves open whether a null image is logged.
    EXPECT_TRUE(createMatFromImage(nullptr).empty());
}
