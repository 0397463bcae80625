// libFuzzer main of the Flickr reply target: see FlickrFuzzEntries.h.
#include "FlickrFuzzEntries.h"
#include "FuzzCorpus.h"

QP_FUZZ_TARGET(qpfuzz::flickrReply)
