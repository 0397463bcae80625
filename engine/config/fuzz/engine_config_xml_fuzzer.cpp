// libFuzzer main of the engine config xml target: see ConfigFuzzEntries.h.
#include "ConfigFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::engineConfigXml)
