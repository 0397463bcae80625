/*
 * Converts UpdaterState values to and from their enumerator names through Qt's meta-object data;
 * an unknown or empty name yields Undefined, an unknown value an empty string.
 */
#include "updater/UpdaterEnums.h"

#include <QMetaEnum>

namespace updater {

Enums::UpdaterState Enums::stateFromName(const QString& name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<UpdaterState>().keyToValue(name.toLatin1().constData(), &ok);
    return ok && !name.isEmpty() ? UpdaterState(value) : Undefined;
}

QString Enums::stateName(UpdaterState state)
{
    const char* key = QMetaEnum::fromType<UpdaterState>().valueToKey(state);
    return key ? QString::fromLatin1(key) : QString();
}

} // namespace updater
