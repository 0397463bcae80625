/*
 * Checks the vertical offset that ManageScreen reports for a set of screens and the popup position
 * that CustomCombobox computes from such an offset. The manager takes its screen data through the
 * callbacks that Screens builds, so the tests need no real display. Those callbacks read the live
 * vector, which lets a test change the layout under an existing manager and see whether the old
 * offset is kept. The popup cases are plain arithmetic and use no manager.
 */
#include "services/workspace/ManageScreen.h"
#include "services/workspace/CustomCombobox.h"

#include <gtest/gtest.h>

#include <vector>

using Utilities::ManageScreen;
using Utilities::ScreenQueries;

namespace {

struct Size {
    int width, height;
};

// Screens as the test lays them out; main and primary are indices.
struct Screens {
    std::vector<Size> sizes;
    int main = 0;
    int primary = 0;

    // The callbacks hold a pointer to this object, so it must stay in place and outlive the
    // manager; the tests declare it first for that reason.
    ScreenQueries queries()
    {
        ScreenQueries q;
        q.screenCount = [this] { return static_cast<int>(sizes.size()); };
        // Height comes before width here, the reverse of the two queries below. All are int
        // references, so a swap would still compile.
        q.screenSize = [this](int index, int& height, int& width) {
            height = sizes.at(index).height;
            width = sizes.at(index).width;
        };
        q.mainScreenSize = [this](int& width, int& height) {
            // With no screens, at() would throw, so an empty list reports 0 by 0.
            width = sizes.empty() ? 0 : sizes.at(main).width;
            height = sizes.empty() ? 0 : sizes.at(main).height;
        };
        q.primaryScreenSize = [this](int& width, int& height) {
            width = sizes.empty() ? 0 : sizes.at(primary).width;
            height = sizes.empty() ? 0 : sizes.at(primary).height;
        };
        return q;
    }
};

} // namespace

TEST(ManageScreen, OffsetsForScreenLayouts)
{
    // Third row: the tallest screen has 1200 and the primary 900, so 300 is expected. Where the
    // main or the primary screen is itself the tallest, the offset is 0.
    const struct {
        const char* layout;
        std::vector<Size> sizes;
        int main, primary;
        int offset;
    } cases[] = {
        {"one screen", {{1440, 900}}, 0, 0, 0},
        {"primary is the tallest", {{1920, 1200}, {1440, 900}}, 1, 0, 0},
        {"primary and main shorter", {{1440, 900}, {1920, 1200}}, 0, 0, 300},
        {"main is the tallest", {{1440, 900}, {1920, 1200}}, 1, 0, 0},
        {"no screen", {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Screens screens{c.sizes, c.main, c.primary};
        ManageScreen manager(screens.queries());
        EXPECT_EQ(manager.screenHeightMigration(), c.offset) << c.layout;
    }
}

TEST(ManageScreen, TheFirstOffsetIsKeptWhileScreensAreAttached)
{
    Screens screens{{{1440, 900}, {1920, 1200}}, 0, 0};
    ManageScreen manager(screens.queries());
    EXPECT_EQ(manager.screenHeightMigration(), 300);
    // A fresh calculation would now give 1600 - 900 = 700; the 300 expected next shows that the
    // first result is reused.
    screens.sizes[1].height = 1600;
    EXPECT_EQ(manager.screenHeightMigration(), 300);
    screens.sizes.clear(); // all screens gone: the cache is dropped
    // This call has to come while the list is empty: the manager sees the screens only through its
    // queries, so refilling the list first would hide the gap.
    EXPECT_EQ(manager.screenHeightMigration(), 0);
    screens.sizes = {{1440, 900}, {1920, 1600}};
    EXPECT_EQ(manager.screenHeightMigration(), 700);
}

TEST(CustomCombobox, PopupPlacement)
{
    // Second row: 700 + 200 would pass 800, so the top is 800 - 200 = 600. Third row: 800 - 900 is
    // negative, so the menu bar's 22 is the limit. Fourth row: 100 + 300 = 400.
    const struct {
        const char* situation;
        int press, list, visible, offset, menuBar;
        int top;
    } cases[] = {
        {"fits below the press", 100, 200, 800, 0, 22, 100},
        {"near the bottom: ends at the bottom", 700, 200, 800, 0, 22, 600},
        {"taller than the screen: below the menu bar", 100, 900, 800, 0, 22, 22},
        {"corrected for a taller screen", 100, 200, 800, 300, 22, 400},
        {"never pressed", 0, 200, 800, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomCombobox::popupTop(c.press, c.list, c.visible, c.offset, c.menuBar), c.top)
            << c.situation;
}
