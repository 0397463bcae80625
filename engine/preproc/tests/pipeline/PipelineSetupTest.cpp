/*
 * Checks the small functions that derive pipeline settings from hardware data: the crop region,
 * the transform from pixels to physical units and the rotation code of a scanner model.
 */
#include "preproc/pipeline/PipelineSetup.h"

#include <foundation/exceptions/EngineExceptions.h>

#include <gtest/gtest.h>

namespace {

Utilities::RoiParams roiOf(int width, int height)
{
    Utilities::RoiParams roi;
    // The region starts at (100, 50) instead of the origin, which shows that the crop is relative
    // to the region: it starts at (4, 6), not at (104, 56).
    roi.setRoi(100, 50, 100 + width, 50 + height);
    return roi;
}

TEST(PipelineSetup, CropRegionIsTheRegionOfInterestLessItsClipOffsets)
{
    Utilities::ColorParams colour;
    // Offsets are left, top, right and bottom, so 640 - 4 - 4... is not symmetric here: the width
    // is 640 - 8 = 632 and the height 480 - 10 = 470.
    colour.setClipOffset({4, 6, 8, 10});
    EXPECT_EQ(
        pipeline::cropRegionFromHardware(roiOf(640, 480), colour), (imgproc::ImageRegion{4, 6, 632, 470}));

    // A negative offset, then offsets that use up the whole width (320 + 320 = 640) and the whole
    // height.
    const QList<int> unusable[] = {{-1, 0, 0, 0}, {320, 0, 320, 0}, {0, 0, 0, 480}};
    for (const QList<int>& offsets : unusable) {
        colour.setClipOffset(offsets);
        EXPECT_THROW(pipeline::cropRegionFromHardware(roiOf(640, 480), colour),
            Utilities::Exceptions::BadUserDataException);
    }
}

TEST(PipelineSetup, FrameTransformPutsPixelCentresHalfAPixelIn)
{
    const auto t = pipeline::frameTransformForPixelSize(0.2);
    EXPECT_DOUBLE_EQ(t.a00, 0.2);
    EXPECT_DOUBLE_EQ(t.a01, 0.0);
    EXPECT_DOUBLE_EQ(t.a10, 0.0);
    EXPECT_DOUBLE_EQ(t.a11, 0.2);
    // Pixel 0 covers 0 to 0.2, so its centre lies at 0.1, and that of pixel 1 at 0.3.
    EXPECT_DOUBLE_EQ(t.tx, 0.1);
    EXPECT_DOUBLE_EQ(t.ty, 0.1);
}

TEST(PipelineSetup, EachScannerModelHasItsTurn)
{
    // Models are passed as plain integers, so 5, 6 and 7 are tried as numbers beside the named
    // ones.
    const struct {
        int model, code;
    } cases[] = {{Utilities::EMouseModel_spindrel, 0}, {Utilities::EMouseModel_tarvello, 0},
        {Utilities::EMouseModel_thornel, 3}, {Utilities::EMouseModel_pellomar, 4}, {5, 4}, {7, 4},
        {Utilities::EMouseModel_vantor, 1}, {6, 0}, {Utilities::EMouseModel_Dummy, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(pipeline::rotationCodeForMouseModel(c.model), c.code) << c.model;
}

} // namespace
