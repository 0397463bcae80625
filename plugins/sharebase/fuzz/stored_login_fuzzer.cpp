// libFuzzer main of the old stored login target: see ShareBaseFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ShareBaseFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::storedLogin)
