#pragma once

#include "core/factory/FactoryTypes.h"

namespace Core {

// Recorders behind the device (gate 1), behind the frame bouncer (gate 2)
// and behind the fast track (gate 4). Every stage is wrapped whatever the
// gates say; the recorder gate only decides which recorder keeps copies of
// the pixels (the others keep references) and which one the manager makes
// active.
class RecorderPolicy {
public:
    HalPtr createDriverRecorder(const HalPtr& hal, const RecorderManagerPtr& manager) const;
    HalPtr createImageBouncerRecorder(const HalPtr& hal, const RecorderManagerPtr& manager) const;
    FastTrackPtr createFastTrackRecorder(
        const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager) const;
};

class NoRecorderPolicy {
public:
    HalPtr createDriverRecorder(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    HalPtr createImageBouncerRecorder(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    FastTrackPtr createFastTrackRecorder(const FastTrackPtr& fastTrack, const RecorderManagerPtr&) const
    {
        return fastTrack;
    }
};

// Synthesized scans record only what the fast track made of them, by
// reference: the frames can be made again from the motion dataset.
class SynthesizerRecorderPolicy {
public:
    HalPtr createDriverRecorder(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    HalPtr createImageBouncerRecorder(const HalPtr& hal, const RecorderManagerPtr&) const { return hal; }
    FastTrackPtr createFastTrackRecorder(
        const FastTrackPtr& fastTrack, const RecorderManagerPtr& manager) const;
};

} // namespace Core
