#!/usr/bin/env python3
r"""Where the quality track's CPU goes over the first and the last 100 frames
of a page, by kind of work, from a profile of the road benchmark.

    perf record -k monotonic -e cpu-clock -F 4000 --call-graph dwarf,8192 \
        -o road.data -- build/bench/bench_road --work DIR --rounds 4 --roads new > road.log
    perf script -i road.data --comms qp-qualitytrack -F tid,time,ip,sym --no-inline > road.txt
    bench/road/quality_track_split.py road.txt road.log 4000 [--hundreds]

The windows are the benchmark's own ("quality track windows, monotonic
seconds: ..."), so the split matches its first/last figure. A sample goes to
the first kind in KINDS (top to bottom) that any frame of its stack fits: a
solver step asked for by the candidate search counts as solver work, not as
search. Figures are ms of the thread's CPU per frame, over all rounds.
With --hundreds, the same kinds (grouped) in every step of 100 frames of the
page: a cost that grows with the graph shows as a slope, a burst as a step.
"""

import collections
import re
import sys

# The first that matches a sample's stack takes it.
KINDS = [
    ("covariance", r"jointCovariance|covariancesRelativeTo|covariancesWith|relativeCovariance|inverseEntries"),
    ("back substitution", r"backSubstitute"),
    ("reorder and symbolic analysis", r"fillReducingOrder|cholmod_analyze|camd|setPattern|startIncremental"),
    ("factorisation", r"CholeskySystem::factorize|cholmod_factorize|cholmod_rowfac"),
    ("incremental update", r"applyUpdate|cholmod_updown"),
    ("system build, linearisation", r"buildSystem|linearize|assemble"),
    ("estimates out", r"Slam::Impl::place|writeEstimates|ensurePlaced|Slam::Impl::estimate"),
    ("solver step, rest", r"isam::"),
    ("pose tap (the measuring tool's)", r"PoseTap|PoseRecord"),
    ("sending poses", r"sendPoseUpdates|takeMoved|noteMoved|SeenValue"),
    ("candidate search", r"visitCandidates|collectCandidates|addHotspotUnlessCovered|NodeIndex|refreshIndex|OverlapEstimator"),
    ("descriptor edges: alignment error", r"computeAlignmentError"),
    ("descriptor edges: association", r"BriefAssociator|getDescriptors"),
    ("descriptor edges, rest", r"createBriefEdges|Brief"),
    ("loop-closing request", r"attemptLoopClosing|requestMatch"),
    ("frame insert", r"insertNode|handleInsert|PoseGraph::initialize|recordFrame"),
    ("waiting for requests", r"timedPopFront|tryPopFront|futex|cond_timedwait"),
]

# Who asked for a solver step.
ASKERS = [
    ("candidate search (each frame inserted)", r"addHotspotUnlessCovered"),
    ("loop-closing candidates", r"collectCandidates"),
    ("sending poses", r"sendPoseUpdates"),
    ("optimise now (hotspot, finalise)", r"optimizeNow|handleHotspotInsert|handleFinalize"),
    ("other", r"."),
]

WINDOWS = re.compile(r"quality track windows, monotonic seconds: first ([\d.]+),([\d.]+) last ([\d.]+),([\d.]+)")
HUNDREDS = re.compile(r"quality track by 100 frames, monotonic seconds:((?: [\d.]+)+)")
HEADER = re.compile(r"\s*\d+\s+([\d.]+):")


def windows(log):
    found = []
    with open(log, errors="replace") as lines:
        for line in lines:
            match = WINDOWS.search(line)
            if match:
                a, b, c, d = map(float, match.groups())
                found.append(((a, b), (c, d)))
    return found


def hundreds(log):
    found = []
    with open(log, errors="replace") as lines:
        for line in lines:
            match = HUNDREDS.search(line)
            if match:
                found.append([float(x) for x in match.group(1).split()])
    return found


# The kinds in groups, for the table by hundreds; the second and third are
# parts of the first.
GROUPS = [
    ("solver, all", ("covariance", "back substitution", "reorder and symbolic analysis", "factorisation",
                "incremental update", "system build, linearisation", "estimates out", "solver step, rest")),
    ("of it: cov.", ("covariance",)),
    ("of it: refactor", ("reorder and symbolic analysis", "factorisation", "system build, linearisation")),
    ("sending", ("pose tap (the measuring tool's)", "sending poses")),
    ("cand. search", ("candidate search",)),
    ("descr. edges", ("descriptor edges: alignment error", "descriptor edges: association", "descriptor edges, rest")),
]


def by_hundreds(script, log, hertz):
    marks = hundreds(log)
    if not marks:
        sys.stderr.write("no steps of 100 frames in %s\n" % log)
        return 1
    steps = min(len(m) for m in marks) - 1
    counts = [collections.Counter() for _ in range(steps)]
    for time, stack in samples(script):
        for m in marks:
            for i in range(steps):
                if m[i] <= time < m[i + 1]:
                    kind = first_match(KINDS, stack)
                    counts[i][kind] += 1
                    counts[i]["total"] += 1
    print("%-10s" % "frames" + "".join("%15s" % g for g, _ in GROUPS) + "%15s" % "total")
    for i in range(steps):
        def ms(c):
            return 1000.0 * c / hertz / (100 * len(marks))
        row = [sum(counts[i][k] for k in kinds) for _, kinds in GROUPS]
        print("%-10s" % ("%d-%d" % (100 * i, 100 * (i + 1)))
              + "".join("%15.3f" % ms(c) for c in row) + "%15.3f" % ms(counts[i]["total"]))
    return 0


def samples(script):
    """(time, stack as one string) per sample of `perf script`."""
    time, frames = None, []
    with open(script, errors="replace") as lines:
        for line in lines:
            if not line.strip():
                if time is not None:
                    yield time, " | ".join(frames)
                time, frames = None, []
                continue
            header = HEADER.match(line) if not line.startswith("\t") else None
            if header and line.rstrip().endswith(":"):
                time, frames = float(header.group(1)), []
            elif time is not None:
                parts = line.split(None, 1)
                frames.append(parts[1].strip() if len(parts) > 1 else "?")
    if time is not None:
        yield time, " | ".join(frames)


def first_match(table, stack):
    for name, pattern in table:
        if re.search(pattern, stack):
            return name
    return "other"


def main(argv):
    if len(argv) not in (4, 5) or (len(argv) == 5 and argv[4] != "--hundreds"):
        sys.stderr.write(__doc__)
        return 2
    script, log, hertz = argv[1], argv[2], float(argv[3])
    if hertz <= 0:
        sys.stderr.write("the sampling rate must be positive\n")
        return 2
    if len(argv) == 5:
        return by_hundreds(script, log, hertz)
    spans = windows(log)
    if not spans:
        sys.stderr.write("no quality track windows in %s\n" % log)
        return 1
    kinds = {"first": collections.Counter(), "last": collections.Counter()}
    askers = {"first": collections.Counter(), "last": collections.Counter()}
    for time, stack in samples(script):
        window = None
        for first, last in spans:
            if first[0] <= time <= first[1]:
                window = "first"
            elif last[0] <= time <= last[1]:
                window = "last"
        if window is None:
            continue
        kinds[window][first_match(KINDS, stack)] += 1
        kinds[window]["total"] += 1
        if "isam::Slam::update" in stack:
            askers[window][first_match(ASKERS, stack)] += 1

    def ms(count):
        return 1000.0 * count / hertz / (100 * len(spans))

    extra = ms(kinds["last"]["total"]) - ms(kinds["first"]["total"])
    print("%d rounds, %d samples in the first windows, %d in the last (%.0f Hz)"
          % (len(spans), kinds["first"]["total"], kinds["last"]["total"], hertz))
    print("%-36s %9s %9s %9s %7s" % ("ms per frame", "first 100", "last 100", "extra", "share"))
    for name in [k for k, _ in KINDS] + ["other", "total"]:
        f, l = ms(kinds["first"][name]), ms(kinds["last"][name])
        share = "%6.0f%%" % (100.0 * (l - f) / extra) if extra and name != "total" else ""
        print("%-36s %9.3f %9.3f %9.3f %7s" % (name, f, l, l - f, share))
    print()
    print("%-36s %9s %9s" % ("solver steps, by who asked", "first 100", "last 100"))
    for name, _ in ASKERS:
        print("%-36s %9.3f %9.3f" % (name, ms(askers["first"][name]), ms(askers["last"][name])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
