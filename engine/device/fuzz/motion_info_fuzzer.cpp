// libFuzzer main of the motion info target: see DeviceFuzzEntries.h.
#include "DeviceFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::motionInfo)
