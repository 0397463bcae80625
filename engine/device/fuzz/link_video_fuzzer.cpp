// libFuzzer main of the link video target: see DeviceFuzzEntries.h.
#include "DeviceFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::linkVideo)
