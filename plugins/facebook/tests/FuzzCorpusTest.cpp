/*
 * Replays the seed inputs of facebook_reply_fuzzer through qpfuzz::facebookReply.
 */
#include "FuzzCorpusTest.h"
#include "FacebookFuzzEntries.h"

TEST(FacebookFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"facebook_reply_fuzzer", qpfuzz::facebookReply},
    });
}
