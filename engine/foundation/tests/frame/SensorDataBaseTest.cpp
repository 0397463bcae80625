/*
 * Checks the defaults of a new sensor sample and its id numbering through a minimal subclass.
 */
#include <foundation/hal/SensorDataBase.h>

#include <gtest/gtest.h>

namespace {
struct Sample : Hal::SensorDataBase {
    float motionMagnitude() const override { return 0.0f; }
    void merge(const std::shared_ptr<SensorDataBase>&) override { }
};
} // namespace

TEST(SensorDataBase, SamplesTakeConsecutiveIds)
{
    const Sample first;
    const Sample second;
    // Compared relative to the first id, because samples made earlier in the process may have
    // advanced the numbering.
    EXPECT_EQ(second.id(), first.id() + 1);
    EXPECT_EQ(first.timestamp(), 0u);
    EXPECT_FALSE(first.isMerged());
    EXPECT_EQ(first.poseLabel(), 0);
    EXPECT_EQ(first.typeName(), "SensorDataBase");
    EXPECT_EQ(first.header(), "Header");
    EXPECT_EQ(first.dataLine(), "Data");
}
