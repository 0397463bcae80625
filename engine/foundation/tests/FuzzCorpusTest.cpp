/*
 * Runs the stored seeds of two fuzz targets as one ordinary test.
 */
#include "FuzzCorpusTest.h"
#include "FoundationFuzzEntries.h"

TEST(FoundationFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"json_configuration_fuzzer", qpfuzz::jsonConfiguration},
        {"sensor_sample_text_fuzzer", qpfuzz::sensorSampleText},
    });
}
