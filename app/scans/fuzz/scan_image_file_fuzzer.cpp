// libFuzzer main of the scan image file target: see ScansFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ScansFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::scanImageFile)
