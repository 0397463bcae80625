#include "foundation/util/PopulatePages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Resident pages of a mapping, as the kernel reports them.
std::size_t residentPages(void* mapping, std::size_t bytes)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(mapping, bytes, resident.data()) != 0)
        return 0;
    std::size_t count = 0;
    for (const unsigned char flags : resident)
        count += flags & 1;
    return count;
}

} // namespace

// A fresh mapping has no pages yet; populating makes the whole pages inside
// the range present and keeps what the written ones held.
TEST(PopulatePages, FreshPagesBecomePresentAndKeepTheirContents)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = 64 * page;
    void* mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* bytesOf = static_cast<std::uint8_t*>(mapping);
    std::memset(bytesOf + 3 * page, 0x5a, page);
    ASSERT_EQ(residentPages(mapping, bytes), 1u);

    // From inside the first page to inside the last one: those two are partial.
    const bool populated = pb_utilities::populatePages(bytesOf + 100, bytes - 200);
    if (!populated) {
        munmap(mapping, bytes);
        GTEST_SKIP() << "this kernel cannot populate pages on request";
    }
    EXPECT_EQ(residentPages(mapping, bytes), 64u - 2u);
    for (std::size_t i = 0; i < bytes; ++i)
        ASSERT_EQ(bytesOf[i], i / page == 3 ? 0x5a : 0) << i;
    munmap(mapping, bytes);
}

TEST(PopulatePages, SmallOrMissingBuffersAreLeftAlone)
{
    std::vector<std::uint8_t> small(1000, 7);
    EXPECT_FALSE(pb_utilities::populatePages(small.data(), small.size()));
    EXPECT_FALSE(pb_utilities::populatePages(nullptr, 1 << 20));
    EXPECT_EQ(small, std::vector<std::uint8_t>(1000, 7));
}
