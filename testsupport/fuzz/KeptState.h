#pragma once

// State an entry keeps across inputs: a fuzzer (one process per run) makes
// it once, since making it for every input would take most of its time; the
// corpus test makes it afresh for each seed, so that no other test sees it.
// QP_FUZZER is defined for fuzzers only. Header only, like FuzzCorpus.h.

#include <optional>

namespace qpfuzz {

// `local` lives for one input: the state in it, or the run's one state.
template <typename State> const State& keptState(std::optional<State>& local)
{
#if defined(QP_FUZZER)
    (void)local;
    static const State shared;
    return shared;
#else
    return local.emplace();
#endif
}

} // namespace qpfuzz
