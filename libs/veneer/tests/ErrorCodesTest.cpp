#include "veneer/ErrorCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace codes = pb_utilities::ErrorCodes;

TEST(ErrorCodes, TableHoldsSixtyFourUniqueCodes)
{
    EXPECT_EQ(codes::count(), 64u);
    std::set<int> values;
    std::set<std::string> names;
    for (const codes::Entry* e = codes::begin(); e != codes::end(); ++e) {
        EXPECT_TRUE(values.insert(e->value).second) << e->name;
        EXPECT_TRUE(names.insert(e->name).second) << e->name;
        EXPECT_GT(std::strlen(e->meaning), 0u) << e->name;
    }
}

TEST(ErrorCodes, ExportedConstantsCarryTheirValues)
{
    struct Case {
        int constant;
        int value;
    };
    const Case cases[] = {
        {codes::LIFE_IS_PEACHY, 0},
        {codes::OS_DIVIDE_BY_ZERO_ERROR, 1001},
        {codes::OS_FILE_NOT_FOUND_ERROR, 1002},
        {codes::DRIVER_HARDWARE_ERROR, 2002},
        {codes::HAL_WRONG_ARCHIVE_VERSION_ERROR, 3008},
        {codes::DRIVER_STATE_UNAVAILABLE_ERROR, 2010},
        {codes::HAL_BUFFER_THREAD_ERROR, 3012},
        {codes::HAL_FIRST_IMAGE_DELIVERED, 3013},
        {codes::HAL_STOP_REQUESTED, 3014},
        {codes::CORE_INPUT_ARGUMENT_ERROR, 4004},
        {codes::VIS_UNKNOWN_OPENGL_ERROR, 5006},
        {codes::CONFIG_ATTRIBUTE_ERROR, 6001},
        {codes::USER_GENERIC_ERROR, 7000},
        {codes::UI_PAINTER_ERROR, 8002},
        {codes::UNCLASSIFIED_GENERIC_ERROR, 9000},
        {codes::UNCLASSIFIED_OPENCV_ERROR, 9006},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.constant, c.value);
}

TEST(ErrorCodes, FindNamesAValueAndKnowsTheGap)
{
    const codes::Entry* entry = codes::find(6001);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, "CONFIG_ATTRIBUTE_ERROR");
    EXPECT_EQ(codes::find(2001), nullptr);
    EXPECT_EQ(codes::find(-1), nullptr);
}

TEST(ErrorCodes, EveryValueLiesInTheThousandOfItsArea)
{
    const std::pair<const char*, int> prefixes[] = {
        {"LIFE_", 0},
        {"OS_", 1},
        {"DRIVER_", 2},
        {"HAL_", 3},
        {"CORE_", 4},
        {"VIS_", 5},
        {"CONFIG_", 6},
        {"USER_", 7},
        {"UI_", 8},
        {"UNCLASSIFIED_", 9},
    };
    for (const codes::Entry* e = codes::begin(); e != codes::end(); ++e) {
        int expected = -1;
        for (const auto& p : prefixes)
            if (std::strncmp(e->name, p.first, std::strlen(p.first)) == 0)
                expected = p.second;
        EXPECT_EQ(codes::area(e->value), expected) << e->name;
    }
}
