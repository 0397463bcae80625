/*
 * Runs the page picture fuzzer's stored seeds as an ordinary test.
 */
#include "FuzzCorpusTest.h"
#include "ScannerSimFuzzEntries.h"

TEST(ScannerSimFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"page_picture_fuzzer", qpfuzz::pagePicture},
    });
}
