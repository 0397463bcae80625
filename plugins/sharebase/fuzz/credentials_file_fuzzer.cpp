// libFuzzer main of the credentials-file target: see ShareBaseFuzzEntries.h.
#include "FuzzCorpus.h"
#include "ShareBaseFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::credentialsFile)
