// libFuzzer main of the zip archive target: see VeneerFuzzEntries.h.
#include "FuzzCorpus.h"
#include "VeneerFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::zipArchive)
