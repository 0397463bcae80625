/*
 * Runs two fuzz entries over the seeds of the targets named here.
 */
#include "FuzzCorpusTest.h"
#include "OcrGateFuzzEntries.h"

TEST(OcrGateFuzzCorpus, EverySeedPassesItsTarget)
{
    qpfuzz::expectEverySeedPasses({
        {"hocr_html_fuzzer", qpfuzz::hocrHtml},
        {"ocr_page_reader_fuzzer", qpfuzz::ocrPageReader},
    });
}
