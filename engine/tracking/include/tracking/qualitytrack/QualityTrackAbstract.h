#pragma once

#include <QString>

#include <string>

namespace Core::CoreTypes {
class FeatureImage;
}

namespace Core::Registration::QualityTrack {

// What the engine core sees of the quality track: frames go in, a few
// counters come back. The registration work itself runs on the quality
// track's own threads; only finalize waits for it.
class QualityTrackAbstract {
public:
    virtual ~QualityTrackAbstract() = default;

    // Queues the frame for registration; a hotspot frame is matched against
    // the hotspots of the scan so far (relocalisation after a lift-off).
    // The queue is bounded: while it is full the call waits a short while
    // for the quality track to catch up (the scan loop slows down and the
    // device layer merges the frames meanwhile); when it stays full the
    // frame is refused and false returned, and the caller ends the scan as
    // with a full buffer.
    virtual bool insert(Core::CoreTypes::FeatureImage& image, bool hotspot) = 0;
    // Starts a new scan.
    virtual void reset() = 0;
    // Removes the `count` newest frames; returns `count`.
    virtual unsigned rollback(unsigned count) = 0;
    // Blocks until the final optimisation has run and its poses are posted.
    virtual void finalize() = 0;
    // Drops the loop-closing attempts not yet made.
    virtual void cancelPending() = 0;
    // Writes the graph's dump files into `directory`, later, on the worker.
    virtual void dumpGraph(const QString& directory) = 0;
    // Id of the newest frame connected by at least one descriptor edge.
    virtual int lastRegisteredId() = 0;
    // Id of the newest frame whose connection attempt has been answered.
    virtual int lastProcessedId() = 0;
    // Whether the scan holds frames that descriptor matching can use.
    virtual bool hasBriefSectors() = 0;
    virtual std::wstring name() = 0;
};

} // namespace Core::Registration::QualityTrack
