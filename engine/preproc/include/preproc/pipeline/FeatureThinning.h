#pragma once

#include <imgproc/frames/FeatureImage.h>

#include <mutex>
#include <random>

namespace pipeline {

// The random engine of feature thinning: one Mersenne Twister for the
// process, in its default seeding, so that a run can be repeated.
// Every draw from it must hold the lock.
struct ThinningRandom {
    static std::mt19937& engine();
    static std::mutex& mutex();
};

// Cuts a feature list longer than the reference count down to it: the
// strongest 70 % of the reference count by score, plus a uniform random
// sample of the others, sorted by pixel row. A list of at most `reference`
// features is left as it is; a negative reference counts as 0.
void thinFeatures(Core::CoreTypes::PointFeatureList& features, int reference);

} // namespace pipeline
