// libFuzzer main of the administrator helper's arguments target: see
// AdminHelperFuzzEntries.h.
#include "AdminHelperFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::adminHelperArguments)
