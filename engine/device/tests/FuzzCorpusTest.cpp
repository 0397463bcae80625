/*
 * Runs the stored seeds of five fuzz targets as an ordinary test, pairing each target's name with
 * its entry function.
 */
#include "FuzzCorpusTest.h"
#include "DeviceFuzzEntries.h"

TEST(DeviceFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"command_ack_fuzzer", qpfuzz::commandAcknowledgement},
        {"link_video_fuzzer", qpfuzz::linkVideo},
        {"firmware_image_fuzzer", qpfuzz::firmwareImage},
        {"recording_folder_fuzzer", qpfuzz::recordingFolder},
        {"motion_info_fuzzer", qpfuzz::motionInfo},
    });
}
