#include "FuzzCorpusTest.h"
#include "PreprocFuzzEntries.h"

TEST(PreprocFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({{"balance_cache_fuzzer", qpfuzz::balanceCache}});
}
