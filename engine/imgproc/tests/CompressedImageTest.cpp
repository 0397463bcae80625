/*
 * Exercises a byte container with a fixed capacity: construction from bytes or from a capacity
 * alone, bounded writes, ordering by capacity and an info block with a value. The objects of the
 * first test build on one another, so the state that a refused write leaves behind is what the
 * later lines read.
 */
#include <imgproc/frames/CompressedImage.h>

#include <foundation/image/Exception.h>

#include <gtest/gtest.h>

#include <new>

using Utilities::CompressedImage;

TEST(CompressedImage, CopiesAndStoresBytesWithinItsCapacity)
{
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    const CompressedImage copy(bytes, 6);
    EXPECT_EQ(copy.size(), 6);
    EXPECT_EQ(copy.capacity(), 6);
    EXPECT_EQ(copy.data()[5], 6);

    CompressedImage record(4, true);
    EXPECT_EQ(record.size(), 0);
    record.setData(bytes, 4);
    EXPECT_EQ(record.size(), 4);
    EXPECT_EQ(record.data()[3], 4);
    EXPECT_THROW(record.setData(bytes, 5), core::Exception);
    EXPECT_EQ(record.size(), 4) << "a refused write changes nothing";
    EXPECT_EQ(record.data()[0], 1);
    // A negative size ends in std::bad_alloc, while a size beyond the capacity ends in
    // core::Exception.
    EXPECT_THROW(record.setData(bytes, -1), std::bad_alloc);

    CompressedImage unallocated(6, false);
    EXPECT_EQ(unallocated.data(), nullptr);
    EXPECT_THROW(unallocated.setData(bytes, 6), core::Exception) << "no buffer to write into";
    unallocated.allocate(6);
    unallocated.setData(bytes, 6);
    EXPECT_EQ(unallocated.data()[2], 3);

    EXPECT_THROW(CompressedImage(-1, true), std::bad_alloc);
    // Only capacities count here: 4 is less than 6, while 6 against 6 gives false.
    EXPECT_TRUE(record.lessByCapacity(copy));
    EXPECT_FALSE(copy.lessByCapacity(unallocated));
}

TEST(CompressedImage, KeepsItsInfoBlock)
{
    CompressedImage record(0, false);
    EXPECT_EQ(record.getInfoValue(), 0);
    EXPECT_EQ(record.getInfo(), CompressedImage::Info{});
    CompressedImage::Info info{};
    info[0] = 9;
    info[43] = 7;
    record.setInfo(info, -3);
    EXPECT_EQ(record.getInfo(), info);
    EXPECT_EQ(record.getInfoValue(), -3);
}
