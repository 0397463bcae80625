/*
 * Loads the built library and looks up mangled names in it, to pin down what other modules can
 * link against: entries marked true must be exported, the one marked false must stay hidden.
 */
#include "testsupport/ExportedSymbols.h"

#include <gtest/gtest.h>

TEST(Exports, OnlyTheRegistryTheLoggingFacadeAndPrivateFilesLeaveTheLibrary)
{
    const testsupport::LoadedLibrary library("liblogbook.so.0");
    // Stops the test at once, because lookups in a library that did not load would tell nothing.
    ASSERT_TRUE(library.isLoaded());
    const struct {
        const char* symbol;
        bool exported;
    } cases[] = {
        {"_ZNK12pb_utilities9PathsPool6logDirEv", true}, // PathsPool::logDir()
        {"_ZN12pb_utilities20GenericLazySingletonINS_9PathsPoolEE1tE", true}, // the registry's holder
        {"_ZN4xLog4infoERK7QString", true}, // xLog::info
        {"_ZN4xLog5Filer11getInstanceEv", true}, // xLog::Filer::getInstance
        // The private folders and files of the user's own data.
        {"_ZN12pb_utilities19ensurePrivateFolderERK7QString", true},
        {"_ZN12pb_utilities15openPrivateFileERK7QStringi", true},
        {"_ZN12pb_utilities7Folders12computeBasesEv", false}, // internal helpers
    };
    for (const auto& c : cases)
        EXPECT_EQ(library.exports(c.symbol), c.exported) << c.symbol;
}
