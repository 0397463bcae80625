// libFuzzer main of the instance message target: see ShellFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ShellFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::instanceMessage)
