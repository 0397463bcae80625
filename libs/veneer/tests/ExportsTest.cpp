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
        {"_ZN12pb_utilities8ConfigUiC1Ev", true},
        // The machine settings' members, from the edition's instantiation.
        {"_ZN12pb_utilities15MachineSettingsINS_10ConfigBaseENS_"
         "6detail13ProgramTraitsEE28restoreUserSettingsToDefa"
         "ultEv",
            true},
        {"_ZN12pb_utilities14ConfigPropertyC1ERK8QVariantSt4pairIS1_S1_Ei", true},
        {"_ZTIN12pb_utilities10ConfigBaseE", true},
        {"_ZN3mac21getDefaultOcrLanguageEv", true},
        {"_ZN9Utilities16ExtensionEdition12ConfigVevoVuC1ERK7QString", true},
        {"_ZN9Utilities16ExtensionEdition5Enums16staticMetaObjectE", true},
        // The engine's configuration classes share the namespace Utilities;
        // the extensions' edition must never define their symbols.
        {"_ZN9Utilities10ConfigBaseC2ERK7QString", false},
        {"_ZN9Utilities5Enums16staticMetaObjectE", false},
        {"_ZN12pb_utilities6detail13SettingsStore8setValueERK7QStringRK8QVariantb", false},
        {"_ZN12pb_utilities6detail20restoreBrandDefaultsERKNS0_15SettingsEditionERK7QStringRKNS0_"
         "17UserSettingsShapeE",
            false},
        {"_ZN12pb_utilities6detail6toBoolERK8QVariant", false},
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

TEST(Exports, ThePlatformSettingsAndKeychainAreBoundNotCopied)
{
    // One set of store folders and one current keychain for the process:
    // what a test or the program sets up reaches libveneer too.
    const testsupport::LoadedLibrary library("libveneer.so.0");
    for (const auto& [symbol, file] :
        {
            std::pair<std::string, std::string>{
                "_ZN8platform8settings11typedFormatEv", "libplatform_settings.so"},
            {"_ZN8platform8settings14setScopeFolderEN9QSettings5ScopeERK7QString", "libplatform_settings.so"},
            {"_ZN8platform8keychain15processKeychainEv", "libplatform_keychain.so"},
        }) {
        EXPECT_FALSE(library.exports(symbol)) << symbol;
        EXPECT_NE(library.definingFile(symbol).find(file), std::string::npos) << symbol;
    }
}
