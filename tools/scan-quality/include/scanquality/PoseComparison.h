#pragma once

#include "scanquality/EnginePoses.h"

namespace scanquality {

struct PoseFigures {
    // Frames whose engine pose was compared with a true one.
    int compared = 0;
    // The engine's frame number plus this is the truth's frame number.
    int idOffset = 0;
    // The rigid map taking the engine's plane onto the page's, fitted
    // first: a turn (degrees) and, when the engine's plane is the page's
    // mirror image, a reflection.
    double rotationDegrees = 0.0;
    bool mirrored = false;
    // Distances of the frame centres after that map, in camera pixels.
    double rms = 0.0;
    double max = 0.0;
};

// Compares the engine's frame centres with the true ones. The frame numbers
// of the two sides may differ by a constant (the engine counts from its own
// start): the offset within maxOffset that fits best is taken, and only an
// offset that pairs at least half of the engine's frames. Both sides in
// camera pixels. compared is 0 when nothing could be paired.
PoseFigures comparePoses(const FramePoses& engine, const FramePoses& truth, int maxOffset = 400);

} // namespace scanquality
