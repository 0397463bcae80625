// libFuzzer main of the Facebook reply target: see FacebookFuzzEntries.h.
#include "FacebookFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::facebookReply)
