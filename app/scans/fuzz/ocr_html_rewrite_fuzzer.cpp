// libFuzzer main of the OCR HTML rewrite target: see ScansFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ScansFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::ocrHtmlRewrite)
