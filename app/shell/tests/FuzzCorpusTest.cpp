/*
 * Hands three fuzz targets, each with its entry function, to a helper expecting every seed to
 * pass.
 */
#include "FuzzCorpusTest.h"
#include "ShellFuzzEntries.h"

TEST(ShellFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"instance_message_fuzzer", qpfuzz::instanceMessage},
        {"autostart_entry_fuzzer", qpfuzz::autostartEntry},
        {"firmware_manifest_fuzzer", qpfuzz::firmwareManifest},
    });
}
