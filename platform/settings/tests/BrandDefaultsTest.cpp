/*
 * Checks that brandDefaultsFile() starts from the system scope's folder, and that
 * setBrandDefaultsFolder() replaces that starting folder until an empty string clears it again.
 */
#include "settings/TemporarySettingsFolders.h"
#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace platform::settings;

TEST(BrandDefaultsFile, LiesBelowTheSystemScopeUnlessPointedElsewhere)
{
    testsupport::TempHome home;
    TemporarySettingsFolders folders;
    ASSERT_TRUE(folders.isValid());
    const QString system = folders.folder(QSettings::SystemScope);
    EXPECT_EQ(brandDefaultsFile(QStringLiteral("Quillpad"), QStringLiteral("def")),
        system + QStringLiteral("/Quillpad/def/Settings.tconf"));
    // The product name keeps its spaces: it names a folder, not a store.
    EXPECT_EQ(brandDefaultsFile(QStringLiteral("Pebble Cord"), QStringLiteral("blue")),
        system + QStringLiteral("/Pebble Cord/blue/Settings.tconf"));

    // Nothing creates this folder, because brandDefaultsFile() only joins strings and does not
    // look at the disk. The override is stored as a cleaned absolute path, so the comparison needs
    // a root that is already in that form.
    const QString brands = folders.root() + QStringLiteral("/brands");
    setBrandDefaultsFolder(brands);
    EXPECT_EQ(brandDefaultsFile(QStringLiteral("Quillpad"), QStringLiteral("def")),
        brands + QStringLiteral("/Quillpad/def/Settings.tconf"));
    setBrandDefaultsFolder(QString());
    EXPECT_EQ(brandDefaultsFile(QStringLiteral("Quillpad"), QStringLiteral("def")),
        system + QStringLiteral("/Quillpad/def/Settings.tconf"));
}
