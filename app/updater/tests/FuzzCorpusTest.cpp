#include "FuzzCorpusTest.h"
#include "UpdaterFuzzEntries.h"

TEST(UpdaterFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"update_record_fuzzer", qpfuzz::updateRecord},
    });
}
