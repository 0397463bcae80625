#pragma once

// The thread sanitizer cannot see the synchronisation inside system
// libraries that were not built with it: OpenCV's thread pool (TBB) and the
// GDAL image codec OpenCV loads. What their own calls report is theirs, not
// ours; the engine's code around them stays checked. Include this header in
// exactly one source file of a test executable (the runtime asks for the
// function by name; a build without the sanitizer never calls it).
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libtbb.so\n"
           "called_from_lib:libgdal.so\n";
}
