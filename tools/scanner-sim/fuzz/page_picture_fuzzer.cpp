// libFuzzer main of the page picture target: see ScannerSimFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ScannerSimFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::pagePicture)
