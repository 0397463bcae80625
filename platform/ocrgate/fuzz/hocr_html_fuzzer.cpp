// libFuzzer main of the hOCR to HTML target: see OcrGateFuzzEntries.h.
#include "FuzzCorpus.h"
#include "OcrGateFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::hocrHtml)
