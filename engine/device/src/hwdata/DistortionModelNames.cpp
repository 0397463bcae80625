#include "device/hwdata/DistortionModelNames.h"

#include <QObject>

namespace Utilities {

namespace {

const char* const kNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Unknown Mouse"),
    QT_TRANSLATE_NOOP("QObject", "Thornel"),
    QT_TRANSLATE_NOOP("QObject", "Pellomar (Ostrid)"),
    QT_TRANSLATE_NOOP("QObject", "Pellomar (Dremmon)"),
    QT_TRANSLATE_NOOP("QObject", "Pellomar (Vessil)"),
    QT_TRANSLATE_NOOP("QObject", "Pellomar (Vessil, restricted)"),
    QT_TRANSLATE_NOOP("QObject", "Pellomar (Vessil, r2)"),
    QT_TRANSLATE_NOOP("QObject", "Pellomar (Vessil, r2 restricted)"),
};
constexpr int kNamedModels = sizeof kNames / sizeof kNames[0];

} // namespace

QString distortionModelName(int model)
{
    if (model < 0 || model >= kNamedModels)
        return QObject::tr("Undefined");
    return QObject::tr(kNames[model]);
}

QMap<int, QString> distortionModelNames()
{
    QMap<int, QString> names;
    for (int model = 0; model < kNamedModels; ++model)
        names.insert(model, distortionModelName(model));
    return names;
}

} // namespace Utilities
