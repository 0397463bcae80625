/*
 * Hands the typed settings fuzz target to the shared seed check.
 */
#include "FuzzCorpusTest.h"
#include "SettingsFuzzEntries.h"

TEST(SettingsFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({{"typed_settings_file_fuzzer", qpfuzz::typedSettingsFile}});
}
