/*
 * Runs the two fuzz targets over their stored seeds as an ordinary test.
 */
#include "FuzzCorpusTest.h"
#include "ShareBaseFuzzEntries.h"

TEST(ShareBaseFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"credentials_file_fuzzer", qpfuzz::credentialsFile},
        {"stored_login_fuzzer", qpfuzz::storedLogin},
    });
}
