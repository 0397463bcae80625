// libFuzzer main of the extension settings xml target: see VeneerFuzzEntries.h.
#include "FuzzCorpus.h"
#include "VeneerFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::extensionSettingsXml)
