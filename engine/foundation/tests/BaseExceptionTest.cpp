#include "foundation/exceptions/BaseException.h"

#include <gtest/gtest.h>

#include <boost/exception/diagnostic_information.hpp>

using namespace Utilities::Exceptions;

namespace {
// How a derived exception of the engine sets its code.
class SampleAttributeException : public ConfigException {
public:
    SampleAttributeException()
        : ConfigException(6001)
    {
    }
};
} // namespace

TEST(BaseException, DerivedExceptionIsCaughtAsEveryBaseWithItsCodeAndMessage)
{
    auto thrower
        = [] { throw SampleAttributeException() << tag_error_message("Cannot convert to a double."); };
    try {
        thrower();
        FAIL() << "nothing thrown";
    } catch (const ConfigException& e) {
        EXPECT_EQ(e.errorCode(), 6001);
        EXPECT_EQ(e.message(), "Cannot convert to a double.");
        EXPECT_NE(boost::diagnostic_information(e).find("Cannot convert to a double."), std::string::npos);
    }
    EXPECT_THROW(thrower(), BaseException);
    EXPECT_THROW(thrower(), std::exception);
    EXPECT_THROW(thrower(), boost::exception);
}

TEST(BaseException, CodeAndMessageFromTheConstructor)
{
    const ConfigException withText(42, "bad profile");
    EXPECT_EQ(withText.errorCode(), 42);
    EXPECT_EQ(withText.message(), "bad profile");

    const BaseException plain;
    EXPECT_EQ(plain.errorCode(), 0);
    EXPECT_EQ(plain.message(), "");
    EXPECT_EQ(errorMessage(plain), "");
    EXPECT_EQ(boost::get_error_info<tag_error_message>(plain), nullptr);
}
