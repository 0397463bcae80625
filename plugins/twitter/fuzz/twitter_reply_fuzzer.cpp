// libFuzzer main of the Twitter reply target: see TwitterFuzzEntries.h.
#include "FuzzCorpus.h"
#include "TwitterFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::twitterReply)
