#pragma once

#include "tracking/qualitytrack/IdIntervals.h"

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Core::Registration::QualityTrack {

namespace GraphOptimization {
class PoseGraph;
}

// Decides which older frame the quality track's back end should match next
// to close a loop, and with which matcher: BRIEF edges (kind 1) or a
// Lucas-Kanade attempt (kind 3). Consecutive frames of one pose label form a
// sector; the frames of a sector already tried are remembered, attempts are
// spaced after a closed loop (but the last descriptor-tracked frame before
// the scanner goes on over blank paper is always tried once, as the frames
// over the paper are placed from it), and the hotspots (descriptor-tracked frames
// that overlap each other little, ranked by feature count) are kept for the
// search of a place to resume after a lift-off.
//
// Used by the back-end thread only; no lock. The hotspot hand-out that
// continues across calls and the countdown of random targets are shared by
// the whole process, which runs one strategy at a time.
class QTMatchingStrategy {
public:
    // The ids [first, last) and those of them (or around them) already
    // tried; a closed loop marks whole stretches at once.
    struct Sector {
        int first;
        int last;
        IdIntervals processed;

        explicit Sector(int id)
            : first(id)
            , last(id + 1)
        {
        }
        double processedRatio() const { return double(processed.size()) / double(last - first); }
    };

    struct Hotspot {
        int id;
        int featureCount;
    };
    struct ById { };
    struct ByFeatureCount { };
    // Newest id first (unique), and most features first (equal counts in
    // the order they were added).
    using HotspotStore = boost::multi_index_container<Hotspot,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_unique<boost::multi_index::tag<ById>,
                boost::multi_index::member<Hotspot, int, &Hotspot::id>, std::greater<int>>,
            boost::multi_index::ordered_non_unique<boost::multi_index::tag<ByFeatureCount>,
                boost::multi_index::member<Hotspot, int, &Hotspot::featureCount>, std::greater<int>>>>;

    enum EMatcher { EMatcher_Brief = 1, EMatcher_LucasKanade = 3 };
    // (matcher kind, frame id).
    using Target = std::pair<int, int>;
    // How many hotspots one call of getHotspots hands out, at most.
    using HotspotLimit = std::function<int()>;

    // Without a limit the strategy reads "nHotspotsMax" of the current
    // configuration at each call.
    QTMatchingStrategy(int edgeGap, int lkmDelay, std::shared_ptr<GraphOptimization::PoseGraph> poseGraph,
        HotspotLimit hotspotLimit = HotspotLimit());

    void reset();
    // Starts over what reset keeps (the hotspots not handed out yet, the
    // countdown of random targets) and the C library generator the random
    // targets come from, at its start seed: a scan that must register the
    // same way whatever the process did before starts here.
    void restartDraws();
    // Called once per frame after it entered the pose graph. Pose labels
    // other than -1, 0, 1 and 3 throw std::runtime_error.
    void insertFrame(int id, int poseLabel);
    // A loop edge to frame `id` was added by matcher `kind`.
    void onLoopClosed(int id, int kind);
    // The pose graph was cut back so that `id` is its newest frame.
    void rollback(int id);
    std::optional<Target> nextMatchingTarget();
    bool hasBriefSectors() const { return !m_briefSectors.empty(); }
    // (id, 1) per hotspot: the newest first, then those with most features.
    // Without the tip, a call goes on with what the previous call left.
    std::vector<std::pair<int, int>> getHotspots(bool includeTip);
    std::pair<int, int> getHotspotWindow() const;
    void raiseHotspotFloor(int value);
    void print() const;
    void print(std::ostream& out) const;

    const std::vector<Sector>& briefSectors() const { return m_briefSectors; }
    const std::vector<Sector>& lkmSectors() const { return m_lkmSectors; }
    const HotspotStore& hotspots() const { return m_hotspots; }
    int lastLoopId() const { return m_lastLoopId; }
    int lastLoopKind() const { return m_lastLoopKind; }
    int framesSinceLoop() const { return m_framesSinceLoop; }
    int tip() const { return m_tip; }

private:
    // The tip's pose label before the first frame (no pose label is -2).
    static constexpr int kNoLabel = -2;
    int featureCountOf(int id) const;
    // The sectors' and the random targets (the ink's end aside).
    std::optional<Target> nextSectorTarget();
    void addHotspotUnlessCovered(int id);

    int m_edgeGap;
    int m_lkmDelay;
    int m_lastLoopId = 0;
    int m_lastLoopKind = EMatcher_Brief;
    int m_framesSinceLoop = -1;
    int m_tip = 0;
    int m_hotspotFloor = 0;
    // The newest descriptor-tracked frame when the frame after it was not
    // (the scanner went on over blank paper), until it is offered; -1: none.
    int m_inkEnd = -1;
    int m_tipLabel = kNoLabel;
    // Every frame offered as a target since the reset.
    IdIntervals m_offered;
    std::vector<Sector> m_briefSectors;
    std::vector<Sector> m_lkmSectors;
    std::shared_ptr<GraphOptimization::PoseGraph> m_poseGraph;
    HotspotStore m_hotspots;
    HotspotLimit m_hotspotLimit;
    // The hotspots a search has not handed out yet, and the countdown that
    // spaces random targets; kept for the strategy's life, across resets.
    bool m_pendingFilled = false;
    HotspotStore m_pending;
    int m_randomCountdown = 0;
};

} // namespace Core::Registration::QualityTrack
