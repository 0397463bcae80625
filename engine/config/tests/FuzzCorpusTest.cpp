#include "ConfigFuzzEntries.h"
#include "FuzzCorpusTest.h"

TEST(ConfigFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({{"engine_config_xml_fuzzer", qpfuzz::engineConfigXml}});
}
