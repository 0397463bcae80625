/*
 * Runs the qpfuzz::twitterReply target over the seeds listed under "twitter_reply_fuzzer".
 */
#include "FuzzCorpusTest.h"
#include "TwitterFuzzEntries.h"

TEST(TwitterFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"twitter_reply_fuzzer", qpfuzz::twitterReply},
    });
}
