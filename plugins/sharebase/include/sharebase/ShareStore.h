#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

// Where a share service keeps its settings: the current user's platform
// settings store, organisation "Pebble Cord", application "extensions/"
// followed by the service id. Every access opens the store afresh.
namespace ShareStore {

std::unique_ptr<QSettings> open(const QString& serviceId);

// The machine-wide settings of the share extensions (service hosts, the
// values that read old stored logins and the credentials files).
std::unique_ptr<QSettings> openMachine();

// The host's attribute keys, which belong to the host and are never removed
// with the service's own keys.
const QStringList& hostKeys();
void removePluginKeys(QStringList& keys);

// The keep-login flag: "KEEP_LOGIN_INFOS", false when absent.
extern const QString kKeepLoginInfos;

} // namespace ShareStore
