// libFuzzer main of the package description target: see VeneerFuzzEntries.h.
#include "FuzzCorpus.h"
#include "VeneerFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::packageDescription)
