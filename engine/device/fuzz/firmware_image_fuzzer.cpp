// libFuzzer main of the firmware image target: see DeviceFuzzEntries.h.
#include "DeviceFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::firmwareImage)
