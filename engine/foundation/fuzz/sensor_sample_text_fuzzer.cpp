// libFuzzer main of the sensor sample text target: see FoundationFuzzEntries.h.
#include "FoundationFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::sensorSampleText)
