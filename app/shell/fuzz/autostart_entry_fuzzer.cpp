// libFuzzer main of the autostart entry target: see ShellFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ShellFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::autostartEntry)
