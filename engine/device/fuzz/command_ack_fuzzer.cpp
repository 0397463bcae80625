// libFuzzer main of the command ack target: see DeviceFuzzEntries.h.
#include "DeviceFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::commandAcknowledgement)
