#pragma once

// The check of a module's corpus test: every seed of each target passes the
// entry its fuzzer calls, so the seeds stay valid inputs and whatever a
// fuzzing run found and was added to a corpus keeps being checked.

#include "FuzzCorpus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace qpfuzz {

struct Target {
    const char* name;
    Entry entry;
};

inline void expectEverySeedPasses(std::initializer_list<Target> targets)
{
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        const ReplayResult result = replayCorpus(QP_FUZZ_CORPUS_DIR, target.name, target.entry);
        EXPECT_FALSE(result.seeds.empty());
        EXPECT_THAT(result.failed, ::testing::IsEmpty());
    }
}

} // namespace qpfuzz
