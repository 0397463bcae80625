/*
 * Pairs seven seed corpus names with the fuzz entry functions they belong to and passes the table
 * to one helper, so saved seeds run as an ordinary unit test.
 */
#include "FuzzCorpusTest.h"
#include "VeneerFuzzEntries.h"

TEST(VeneerFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"zip_archive_fuzzer", qpfuzz::zipArchive},
        {"settings_xml_fuzzer", qpfuzz::settingsXml},
        {"extension_settings_xml_fuzzer", qpfuzz::extensionSettingsXml},
        {"package_key_fuzzer", qpfuzz::packageKey},
        {"log_properties_fuzzer", qpfuzz::logProperties},
        {"package_description_fuzzer", qpfuzz::packageDescription},
        {"skin_pack_fuzzer", qpfuzz::skinPack},
    });
}
