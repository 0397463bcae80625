/*
 * Checks the tables that describe two kinds of description file, one for modules and one for
 * skins, and the rules for names taken from them. The root element gives the kind of file, and the
 * kind then decides which elements exist and which element encloses each of them. Further tests
 * cover category names, the install destination, and which ids and file names may be used to form
 * a path. The functions are called directly with plain values, and the tests share no state, so
 * they can run in any order.
 */
#include "extensions/keys/DescriptionKeyTables.h"

#include <gtest/gtest.h>

using namespace Modules;

TEST(DescriptionKeyTables, TheRootElementTellsTheTwoDescriptionFilesApart)
{
    // Both kinds of file have the same name, so the name cannot tell them apart and the root
    // element has to.
    EXPECT_EQ(kMetaInfoFileName, Skin::kInfoFileName);
    EXPECT_EQ(descriptionFileKind(QStringLiteral("extension")), EDescriptionFile_Module);
    EXPECT_EQ(descriptionFileKind(QStringLiteral("skin")), EDescriptionFile_Skin);
    // The match is exact: another case, or a related word such as "module", must not be taken for
    // a root element.
    for (const char* other : {"", "Extension", "SKIN", "description", "module"})
        EXPECT_EQ(descriptionFileKind(QString::fromLatin1(other)), EDescriptionFile_Unknown) << other;
    // Goes there and back, so a kind whose root name is changed on one side only is noticed.
    for (EDescriptionFile kind : {EDescriptionFile_Module, EDescriptionFile_Skin})
        EXPECT_EQ(descriptionFileKind(rootElementName(kind)), kind);
    EXPECT_TRUE(rootElementName(EDescriptionFile_Unknown).isEmpty());
}

TEST(DescriptionKeyTables, ElementsAreFoundWhereTheyNestAndUnknownOnesNowhere)
{
    struct Case {
        EDescriptionFile kind;
        QString element;
        QString enclosing; // empty: not an element of that file
    };
    // An element belongs to a kind of file, not to both at once by default: kLocales has an
    // enclosing element for a skin and none for a module, and kKeyDll is the reverse. "Category"
    // with a capital is not found either.
    const Case cases[] = {
        {EDescriptionFile_Module, MetaInfoTags::kKeyId, QStringLiteral("extension")},
        {EDescriptionFile_Module, MetaInfoTags::kKeyCategory, MetaInfoTags::kKeyApplication},
        {EDescriptionFile_Module, MetaInfoTags::kKeyDll, MetaInfoTags::kKeyApplication},
        {EDescriptionFile_Module, MetaInfoTags::kKeyUiPriority, MetaInfoTags::kKeyApplication},
        {EDescriptionFile_Module, MetaInfoTags::kKeyTitle, MetaInfoTags::kKeyDescription},
        {EDescriptionFile_Module, MetaInfoTags::kKeyText, MetaInfoTags::kKeyDescription},
        {EDescriptionFile_Module, MetaInfoTags::kKeyApiOld, QStringLiteral("extension")},
        {EDescriptionFile_Module, Skin::MetaInfoTags::kLocales, QString()},
        {EDescriptionFile_Module, QStringLiteral("Category"), QString()},
        {EDescriptionFile_Module, QString(), QString()},
        {EDescriptionFile_Skin, Skin::MetaInfoTags::kLocales, QStringLiteral("skin")},
        {EDescriptionFile_Skin, Skin::MetaInfoTags::kModuleOcrMac, QStringLiteral("skin")},
        {EDescriptionFile_Skin, Skin::MetaInfoTags::kBuildNumber, QStringLiteral("skin")},
        {EDescriptionFile_Skin, MetaInfoTags::kKeyDll, QString()},
        {EDescriptionFile_Unknown, MetaInfoTags::kKeyId, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enclosingElement(c.kind, c.element), c.enclosing)
            << c.kind << " " << c.element.toStdString();
        // The two functions must agree: an element is known exactly when it has an enclosing
        // element.
        EXPECT_EQ(isDescriptionElement(c.kind, c.element), !c.enclosing.isEmpty()) << c.element.toStdString();
    }
}

TEST(DescriptionKeyTables, EveryListedElementHasOneNameAndAnEnclosingElementOfItsFile)
{
    for (EDescriptionFile kind : {EDescriptionFile_Module, EDescriptionFile_Skin}) {
        const QStringList elements = descriptionElements(kind);
        // An empty list would let the loop below pass without checking anything, so the test stops
        // here instead.
        ASSERT_FALSE(elements.isEmpty());
        // removeDuplicates() changes the list it works on and returns how many entries it took
        // out, so it runs on a copy.
        QStringList distinct = elements;
        EXPECT_EQ(distinct.removeDuplicates(), 0) << kind;
        for (const QString& element : elements) {
            const QString enclosing = enclosingElement(kind, element);
            // An element sits either directly under the root or inside another listed one. The
            // library element, for example, is enclosed by the application element, so that one
            // has to be in the list as well.
            EXPECT_TRUE(enclosing == rootElementName(kind) || elements.contains(enclosing))
                << element.toStdString() << " in " << enclosing.toStdString();
        }
    }
    EXPECT_TRUE(descriptionElements(EDescriptionFile_Unknown).isEmpty());
}

TEST(DescriptionKeyTables, CategoryNamesReadBothWaysAndOthersAreUnknown)
{
    for (EModuleCategory category :
        {EModuleCategory_Share, EModuleCategory_Paste, EModuleCategory_Custom, EModuleCategory_Ocr}) {
        const QString name = moduleCategoryName(category);
        // The unknown category has an empty name, so a known one without a name could not be told
        // from it.
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(moduleCategory(name), category) << name.toStdString();
    }
    EXPECT_EQ(moduleCategory(CategoryNames::kOcr), EModuleCategory_Ocr);
    // Names are compared as they stand, without folding the case or trimming: " ocr" with a
    // leading space is unknown.
    for (const char* other : {"", "OCR", "Share", "print", " ocr"})
        EXPECT_EQ(moduleCategory(QString::fromLatin1(other)), EModuleCategory_Unknown) << other;
    EXPECT_TRUE(moduleCategoryName(EModuleCategory_Unknown).isEmpty());
}

TEST(DescriptionKeyTables, OnlyTheGlobalDestinationInstallsForAllUsers)
{
    EXPECT_TRUE(installsForAllUsers(MetaInfoTags::kKeyGlobal));
    // Near matches count as "not for all users", so a misspelt destination does not lead to the
    // shared folder.
    for (const QString& other :
        {MetaInfoTags::kKeyUser, QString(), QStringLiteral("Global"), QStringLiteral("all")})
        EXPECT_FALSE(installsForAllUsers(other)) << other.toStdString();
}

TEST(DescriptionKeyTables, AModuleLibraryNameStaysInsideTheModuleFolder)
{
    // The function adds "lib" and ".so" itself, so a description gives the bare name, here
    // "ext_mail".
    EXPECT_EQ(moduleLibraryFileName(QStringLiteral("ext_mail")), QStringLiteral("libext_mail.so"));
    // A refused name comes back as an empty string, which callers have to treat as "no library".
    // Separators of both styles are refused, wherever they stand in the name.
    for (const char* unsafe : {"", ".", "..", "../evil", "sub/lib", "C:\\x", "/usr/lib/x"})
        EXPECT_TRUE(moduleLibraryFileName(QString::fromLatin1(unsafe)).isEmpty()) << unsafe;
}

TEST(DescriptionKeyTables, OnlyPlainIdsNameModuleFolders)
{
    // Dots are allowed inside an id and even at its start: "..a" is an ordinary folder name, while
    // the bare "." and ".." below are not.
    for (const char* safe :
        {"Notes", "KYE-ShareWeibo", "ext_mail", "com.example.notes", "a", "..a", "v1.0-beta"})
        EXPECT_TRUE(isSafeModuleId(QString::fromLatin1(safe))) << safe;
    // Besides path separators, this covers characters with a meaning for a shell, spaces and line
    // breaks.
    for (const char* unsafe : {"", ".", "..", "../x", "a/b", "a\\b", "/abs", "with space", "semi;colon", "a*",
             "$HOME", "~user", "new\nline"})
        EXPECT_FALSE(isSafeModuleId(QString::fromLatin1(unsafe))) << unsafe;
    // Letters outside ASCII are refused too, even though a file system could hold them.
    EXPECT_FALSE(isSafeModuleId(QStringLiteral("Notizbl\u00e4tter")));
    // The null character is joined in as a QChar, because a C string would end there and only "a"
    // would be tested.
    EXPECT_FALSE(isSafeModuleId(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_TRUE(isPlainFileName(QStringLiteral("icon.png")));
    // The same rule for files inside the module folder, such as the icon: one name, without any
    // folder part.
    for (const char* unsafe : {"", ".", "..", "../icon.png", "img/icon.png"})
        EXPECT_FALSE(isPlainFileName(QString::fromLatin1(unsafe))) << unsafe;
}
