/*
 * Loads the built library and looks up mangled C++ names, so the test sees what a binary binding
 * to it could find.
 */
#include "testsupport/ExportedSymbols.h"

#include <gtest/gtest.h>

TEST(Exports, TheHubLeavesTheLibraryAndNothingElse)
{
    const testsupport::LoadedLibrary library("libhubline.so.0");
    // Stops the test here on a failed load, since the lookups below need the loaded library.
    ASSERT_TRUE(library.isLoaded());
    EXPECT_TRUE(library.exports("_ZN19ComponentConnection11getInstanceEv"));
    EXPECT_TRUE(library.exports("_ZN19ComponentConnection16staticMetaObjectE"));
    EXPECT_TRUE(
        library.exports("_ZN19ComponentConnection19signalExecuteActionEP14PluginAbstract11EActionType"));
    EXPECT_FALSE(library.exports("_ZN12_GLOBAL__N_114g_instanceLockE"));
    // The extension bases, whose signals the host connects to.
    EXPECT_TRUE(library.exports("_ZN17PluginNotThreaded16staticMetaObjectE"));
    EXPECT_TRUE(library.exports("_ZN17PluginNotThreaded13signalShowMsgERK7QStringb"));
    EXPECT_TRUE(library.exports("_ZN14PluginThreaded16staticMetaObjectE"));
}
