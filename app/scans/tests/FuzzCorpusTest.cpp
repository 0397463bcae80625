/*
 * Runs three fuzz targets over their seeds and expects each seed to pass.
 */
#include "FuzzCorpusTest.h"
#include "ScansFuzzEntries.h"

TEST(ScansFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"scan_image_file_fuzzer", qpfuzz::scanImageFile},
        {"opened_image_fuzzer", qpfuzz::openedImage},
        {"ocr_html_rewrite_fuzzer", qpfuzz::ocrHtmlRewrite},
    });
}
