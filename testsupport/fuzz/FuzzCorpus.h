#pragma once

// Replays a fuzz target's seed corpus through the entry its fuzzer calls,
// so that every seed runs in the ordinary test suite (and under the
// sanitizers there) without a fuzzing build. Header only: each module's test
// includes it with the corpus folder QP_FUZZ_CORPUS_DIR.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qpfuzz {

// A target's entry: false when the input broke one of its invariants.
using Entry = bool (*)(const std::uint8_t* data, std::size_t size);

struct ReplayResult {
    std::vector<std::string> seeds; // every file replayed, in name order
    std::vector<std::string> failed; // the seeds the entry refused
};

inline ReplayResult replayCorpus(const std::string& corpusRoot, const std::string& target, Entry entry)
{
    ReplayResult result;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(corpusRoot + "/" + target, error)) {
        if (item.is_regular_file())
            result.seeds.push_back(item.path().string());
    }
    std::sort(result.seeds.begin(), result.seeds.end());
    for (const std::string& seed : result.seeds) {
        std::ifstream in(seed, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            result.failed.push_back(seed);
    }
    return result;
}

} // namespace qpfuzz

// The libFuzzer main of a target whose entry is `entry`: a refused input
// aborts, which the fuzzer reports as a crash with the input kept.
#define QP_FUZZ_TARGET(entry)                                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)                        \
    {                                                                                                        \
        if (!(entry)(data, size))                                                                            \
            std::abort();                                                                                    \
        return 0;                                                                                            \
    }
