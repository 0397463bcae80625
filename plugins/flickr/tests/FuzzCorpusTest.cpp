/*
 * Runs the reply fuzzer's seeds as an ordinary test.
 */
#include "FuzzCorpusTest.h"
#include "FlickrFuzzEntries.h"

TEST(FlickrFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"flickr_reply_fuzzer", qpfuzz::flickrReply},
    });
}
