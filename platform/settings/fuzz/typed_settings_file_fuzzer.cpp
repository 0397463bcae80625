// libFuzzer main of the typed settings file target: see SettingsFuzzEntries.h.
#include "FuzzCorpus.h"
#include "SettingsFuzzEntries.h"

QP_FUZZ_TARGET(qpfuzz::typedSettingsFile)
