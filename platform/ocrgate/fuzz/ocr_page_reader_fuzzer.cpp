// libFuzzer main of the OCR page reader target: see OcrGateFuzzEntries.h.
#include "FuzzCorpus.h"
#include "OcrGateFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::ocrPageReader)
