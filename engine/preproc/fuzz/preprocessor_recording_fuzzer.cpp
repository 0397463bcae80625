// libFuzzer main of the preprocessor recording target: see PreprocFuzzEntries.h.
#include "FuzzCorpus.h"
#include "PreprocFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::preprocessorRecording)
