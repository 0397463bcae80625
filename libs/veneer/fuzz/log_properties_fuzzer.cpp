// libFuzzer main of the log properties target: see VeneerFuzzEntries.h.
#include "FuzzCorpus.h"
#include "VeneerFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::logProperties)
