/*
 * Feeds the config XML fuzz entry its named target's seeds as a unit test.
 */
#include "FuzzCorpusTest.h"
#include "ConfigFuzzEntries.h"

TEST(ConfigFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({{"engine_config_xml_fuzzer", qpfuzz::engineConfigXml}});
}
