#pragma once

#include "scanquality/EnginePoses.h"

#include <vector>

namespace scanquality {

// One engine frame's distance from its true place, after the fitted map.
struct FrameError {
    int id = 0; // the engine's frame number
    double distance = 0.0; // camera pixels
};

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
    // The engine's camera pixel in true camera pixels, from the best fit
    // with a scale (1 when the engine's sense of distance is right); the
    // distances below are after the rigid map, without it.
    double scale = 0.0;
    // Distances of the frame centres after that map, in camera pixels.
    double rms = 0.0;
    double max = 0.0;
    // The frames' turns against the true ones, after the one constant turn
    // between the planes (their mean difference), in degrees.
    double angleRmsDegrees = 0.0;
    double angleMaxDegrees = 0.0;
    // Every compared frame's distance, in the engine's order.
    std::vector<FrameError> frames;
};

// Compares the engine's frame centres with the true ones. The frame numbers
// of the two sides may differ by a constant (the engine counts from its own
// start): of the offsets within maxOffset that pair nearly as many frames as
// the best pairing one, and at least half of the engine's, the one that fits
// best is taken. Both sides in
// camera pixels. compared is 0 when nothing could be paired.
PoseFigures comparePoses(const FramePoses& engine, const FramePoses& truth, int maxOffset = 400);

} // namespace scanquality
