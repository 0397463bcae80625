#pragma once

#include <imgproc/frames/FeatureImage.h>

namespace pipeline {

// Cuts a feature list longer than the reference count down to it: the
// strongest 70 % of the reference count by score, plus a uniform random
// sample of the others, sorted by pixel row. A list of at most `reference`
// features is left as it is; a negative reference counts as 0. The sample is
// drawn from the engine's process-wide shuffle source.
void thinFeatures(Core::CoreTypes::PointFeatureList& features, int reference);

} // namespace pipeline
