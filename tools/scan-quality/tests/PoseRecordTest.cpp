#include "PoseTap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using scanquality::PoseRecord;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::pose2;

} // namespace

TEST(PoseRecordTest, EveryUpdateReachesItsFrameWhateverTheOrderOfIds)
{
    // Frames inserted in these orders, each then placed at x = 10·id (and
    // one placed before it was inserted): the record's poses say so, in the
    // order of insertion. Frame metres are pixels here; the centre of the
    // 2 × 2 frame is (1, 1).
    struct Case {
        const char* name;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"ascending", {1, 2, 3, 4, 5}},
        {"out of order", {3, 1, 5, 2, 4}},
        {"a number again after a roll-back", {1, 2, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        PoseRecord record;
        const int early = c.ids.back();
        record.update(early, {10.0 * early, 0.0, 0.0});
        for (const int id : c.ids)
            record.insert(id, 0, {0.0, 0.0, 0.0}, affine2::identity(), 2, 2);
        for (const int id : c.ids)
            if (id != early)
                record.update(id, {10.0 * id, 0.0, 0.0});
        const auto poses = record.poses();
        ASSERT_EQ(poses.size(), c.ids.size()) << c.name;
        for (std::size_t i = 0; i < poses.size(); ++i) {
            EXPECT_EQ(poses[i].id, c.ids[i]) << c.name;
            // A number taken again: only its newer entry hears of updates.
            const bool older = std::find(c.ids.begin() + long(i) + 1, c.ids.end(), c.ids[i]) != c.ids.end();
            if (!older)
                EXPECT_DOUBLE_EQ(poses[i].x, 1.0 + 10.0 * c.ids[i]) << c.name << ", frame " << c.ids[i];
        }
    }
}
