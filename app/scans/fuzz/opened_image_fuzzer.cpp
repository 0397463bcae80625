// libFuzzer main of the opened image target: see ScansFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ScansFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::openedImage)
