#pragma once

#include "logbook/GenericLazySingleton.h"

#include <QString>

namespace pb_utilities {

// The program's fixed web addresses. Stateless; one instance per process
// through GenericLazySingleton<LinksPool>::instance().
//
//     const QUrl probe(GenericLazySingleton<LinksPool>::instance()->systemProxyProbeLink());
class LinksPool {
public:
    LinksPool() = default;
    ~LinksPool() = default;
    LinksPool(const LinksPool&) = delete;
    LinksPool& operator=(const LinksPool&) = delete;

    // A well-known public web host, only the target of the settings
    // dialog's system-proxy query; nothing is ever sent to it.
    QString systemProxyProbeLink() const;
    // The modules-update server.
    QString modulesUpdaterUrl() const;
    // The update server; request parameters follow the final "?".
    QString updaterBaseUrl() const;
    // The download of the transition between two product versions.
    QString versionTransitionUrl() const;
};

} // namespace pb_utilities
