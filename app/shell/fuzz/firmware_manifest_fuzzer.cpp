// libFuzzer main of the firmware manifest target: see ShellFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ShellFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::firmwareManifest)
