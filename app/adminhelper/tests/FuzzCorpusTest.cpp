/*
 * Runs the fuzz target for helper arguments over its stored seeds.
 */
#include "FuzzCorpusTest.h"
#include "AdminHelperFuzzEntries.h"

TEST(AdminHelperFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"admin_helper_arguments_fuzzer", qpfuzz::adminHelperArguments},
    });
}
