// libFuzzer main of the settings xml target: see VeneerFuzzEntries.h.
#include "FuzzCorpus.h"
#include "VeneerFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::settingsXml)
