// libFuzzer main of the calibration JSON target: see PreprocFuzzEntries.h.
#include "FuzzCorpus.h"
#include "PreprocFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::calibrationJson)
