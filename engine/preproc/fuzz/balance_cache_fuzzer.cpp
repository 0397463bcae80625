// libFuzzer main of the colour-balance cache target: see PreprocFuzzEntries.h.
#include "FuzzCorpus.h"
#include "PreprocFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::balanceCache)
