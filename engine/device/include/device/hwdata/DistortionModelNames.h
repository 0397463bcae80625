#pragma once

#include <QMap>
#include <QString>

namespace Utilities {

// The translated display name of a distortion model (an EDistortionModel
// value); "Undefined" for a value without one.
QString distortionModelName(int model);
// Values 0 to 7 with their translated names.
QMap<int, QString> distortionModelNames();

} // namespace Utilities
