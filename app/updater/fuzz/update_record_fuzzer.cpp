// libFuzzer main of the update record target: see UpdaterFuzzEntries.h.
#include "FuzzCorpus.h"
#include "UpdaterFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::updateRecord)
