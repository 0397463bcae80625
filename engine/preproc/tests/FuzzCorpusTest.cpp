/*
 * Pairs three fuzz targets with their entry functions and checks their corpus seeds as an ordinary
 * test.
 */
#include "FuzzCorpusTest.h"
#include "PreprocFuzzEntries.h"

TEST(PreprocFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"balance_cache_fuzzer", qpfuzz::balanceCache},
        {"preprocessor_recording_fuzzer", qpfuzz::preprocessorRecording},
        {"calibration_json_fuzzer", qpfuzz::calibrationJson},
    });
}
