// libFuzzer main of the json configuration target: see FoundationFuzzEntries.h.
#include "FoundationFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::jsonConfiguration)
