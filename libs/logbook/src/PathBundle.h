#pragma once

#include "logbook/Paths.h"

#include <QMap>
#include <QString>

namespace pb_utilities {

// One folder per scope.
class PathBundle {
public:
    // Sets the folder of one scope. An existing entry is assigned in place,
    // so references obtained from get() stay valid and show the new value.
    void insert(Paths::EScope scope, const QString& folder) { m_folders[scope] = folder; }

    // The folder of a scope, or a reference to one shared empty string.
    const QString& get(Paths::EScope scope) const
    {
        static const QString empty;
        const auto it = m_folders.constFind(scope);
        return it == m_folders.constEnd() ? empty : it.value();
    }

private:
    QMap<Paths::EScope, QString> m_folders;
};

} // namespace pb_utilities
