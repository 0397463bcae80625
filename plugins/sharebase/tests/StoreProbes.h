#pragma once

#include "sharebase/ShareStore.h"

#include <QSettings>
#include <QStringList>

// Whether a service's settings location holds the host's attribute keys and
// nothing else.
inline bool holdsOnlyHostKeys(const QString& serviceId)
{
    QStringList left = ShareStore::open(serviceId)->allKeys();
    left.sort();
    QStringList host = ShareStore::hostKeys();
    host.sort();
    return left == host;
}
