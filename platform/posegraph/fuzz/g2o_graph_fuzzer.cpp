// libFuzzer main of the g2o graph target: see PoseGraphFuzzEntries.h.
#include "FuzzCorpus.h"
#include "PoseGraphFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::g2oGraph)
