/*
 * Runs the seeds of the mapped image fuzz target as an ordinary test.
 */
#include "FuzzCorpusTest.h"
#include "ServicesFuzzEntries.h"

TEST(ServicesFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({{"mapped_image_file_fuzzer", qpfuzz::mappedImageFile}});
}
