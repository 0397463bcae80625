/*
 * Hands the g2o fuzz entry to the shared seed check.
 */
#include "FuzzCorpusTest.h"
#include "PoseGraphFuzzEntries.h"

TEST(PoseGraphFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"g2o_graph_fuzzer", qpfuzz::g2oGraph},
    });
}
