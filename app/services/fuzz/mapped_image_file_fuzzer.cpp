// libFuzzer main of the mapped image file target: see ServicesFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ServicesFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::mappedImageFile)
