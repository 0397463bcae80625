// libFuzzer main of the recording folder target: see DeviceFuzzEntries.h.
#include "DeviceFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::recordingFolder)
