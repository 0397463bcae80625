/*
 * Pins down which profile names are accepted and how text becomes a typed value, including the
 * answers for input that must be refused.
 */
#include "settings/StoreNames.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(StoreNames, ProfileNamesThatCouldLeaveTheSettingsFolderAreRefused)
{
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"EProduct_Vantor", true},
        {"a.b-c_9", true},
        {"", false},
        {".hidden", false},
        {"../up", false},
        {"a/b", false},
        {"a\\b", false},
        {"with space", false},
        {"\xc3\xa9t\xc3\xa9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::isValidProfileName(QString::fromUtf8(c.name)), c.valid) << c.name;
    // The limit is inclusive: a name of exactly kMaxProfileNameLength characters passes and one
    // more character fails.
    EXPECT_TRUE(settings::isValidProfileName(QString(settings::kMaxProfileNameLength, 'x')));
    EXPECT_FALSE(settings::isValidProfileName(QString(settings::kMaxProfileNameLength + 1, 'x')));
}

TEST(StoreNames, TextConvertsToTheNamedTypeOrToNothing)
{
    EXPECT_EQ(settings::variantFromText("42", "int"), QVariant(42));
    EXPECT_EQ(settings::variantFromText("true", "bool"), QVariant(true));
    EXPECT_EQ(settings::variantFromText("a", "QStringList"), QVariant(QStringList{"a"}));
    // Failure is an invalid QVariant, both for text that does not parse and for an unknown type
    // name, so it cannot be confused with a real value such as 0.
    EXPECT_FALSE(settings::variantFromText("abc", "int").isValid());
    EXPECT_FALSE(settings::variantFromText("1", "NoSuchType").isValid());
}
