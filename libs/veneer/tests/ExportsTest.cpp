#include "testsupport/ExportedSymbols.h"

#include <gtest/gtest.h>

TEST(Exports, IntendedSymbolsLeaveTheLibraryAndHelpersStayInside)
{
    const testsupport::LoadedLibrary library("libveneer.so.0");
    ASSERT_TRUE(library.isLoaded());
    const struct {
        const char* symbol;
        bool exported;
    } cases[] = {
        {"_ZN12pb_utilities10ErrorCodes22CONFIG_ATTRIBUTE_ERRORE", true},
        {"_ZN12pb_utilities10ErrorCodes23OS_DIVIDE_BY_ZERO_ERRORE", true},
        {"_ZN12pb_utilities10Exceptions21DivideByZeroExceptionC1ERKNSt7__cxx1112basic_stringIcSt11char_"
         "traitsIcESaIcEEE",
            true},
        {"_ZTIN12pb_utilities10Exceptions13BaseExceptionE", true}, // typeinfo, for catching across binaries
        {"_ZN7Logging6Secret19configurePropertiesE7QStringS1_", true},
        {"_ZN12pb_utilities2IO12ZipExtractor5filesEv", true},
        {"_ZN12pb_utilities5Enums16staticMetaObjectE", true},
        {"_ZN12pb_utilities2IO21unsafeEntryNameReasonERK10QByteArray", false},
        {"_ZN12pb_utilities2IO15entryTargetPathERK7QStringS3_", false},
        {"_Z31qInitResources_loggerPropertiesv", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library.exports(c.symbol), c.exported) << c.symbol;
}

TEST(Exports, TheRegistryIsBoundFromLiblogbookNotCopied)
{
    const testsupport::LoadedLibrary library("libveneer.so.0");
    const std::string holder = "_ZN12pb_utilities20GenericLazySingletonINS_9PathsPoolEE1tE";
    EXPECT_FALSE(library.exports(holder));
    EXPECT_NE(library.definingFile(holder).find("liblogbook.so"), std::string::npos);
}
