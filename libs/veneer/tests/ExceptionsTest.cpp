#include "veneer/Exceptions.h"

#include <gtest/gtest.h>

#include <boost/exception/diagnostic_information.hpp>

using namespace pb_utilities;
using namespace pb_utilities::Exceptions;

TEST(Exceptions, DivideByZeroIsCaughtAsEveryBaseWithItsCodeAndMessage)
{
    auto thrower = [] { throw DivideByZeroException("Interpolation attempted to devide by zero."); };

    try {
        thrower();
        FAIL() << "nothing thrown";
    } catch (const OSException& e) {
        EXPECT_EQ(e.errorCode(), ErrorCodes::OS_DIVIDE_BY_ZERO_ERROR);
        EXPECT_EQ(e.message(), "Interpolation attempted to devide by zero.");
    }
    EXPECT_THROW(thrower(), BaseException);
    EXPECT_THROW(thrower(), std::exception);
    EXPECT_THROW(thrower(), boost::exception);
}

TEST(Exceptions, DefaultCodesFollowTheClass)
{
    EXPECT_EQ(BaseException().errorCode(), ErrorCodes::UNCLASSIFIED_GENERIC_ERROR);
    EXPECT_EQ(OSException().errorCode(), ErrorCodes::OS_GENERIC_ERROR);
    EXPECT_EQ(DivideByZeroException().errorCode(), 1001);
    EXPECT_EQ(ConfigException().errorCode(), ErrorCodes::CONFIG_GENERIC_ERROR);
    EXPECT_EQ(ConfigAttributeException().errorCode(), 6001);
    EXPECT_EQ(OSException(ErrorCodes::OS_FILE_NOT_FOUND_ERROR).errorCode(), 1002);
}

TEST(Exceptions, MessageAttachedWithTheTagIsReadBackAndShownInDiagnostics)
{
    try {
        throw ConfigAttributeException() << tag_error_message("Cannot convert the setting to a double.");
    } catch (const ConfigException& e) {
        EXPECT_EQ(e.errorCode(), 6001);
        EXPECT_EQ(e.message(), "Cannot convert the setting to a double.");
        EXPECT_NE(boost::diagnostic_information(e).find("Cannot convert the setting"), std::string::npos);
    }
}

TEST(Exceptions, NoMessageGivesAnEmptyText)
{
    const BaseException plain(ErrorCodes::CORE_GENERIC_ERROR);
    EXPECT_EQ(plain.message(), "");
    EXPECT_EQ(errorMessage(plain), "");
    EXPECT_EQ(boost::get_error_info<tag_error_message>(plain), nullptr);
}
