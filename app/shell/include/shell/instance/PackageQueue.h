#pragma once

#include "shell/startup/StartupParts.h"

#include <QStringList>

namespace shell {

// The program's package service until the installer with its confirmation
// dialog is built: a package file handed to the program is checked and kept
// in a queue, and the log says that it waits for the user; nothing is
// installed without the user having seen what it is.
class PackageQueue : public PackageService {
public:
    void installXpaksDuringSplashScreen(const QString& path) override;
    void packageReceived(const QString& path) override;

    // The checked package files, oldest first.
    const QStringList& pending() const { return m_pending; }

private:
    void enqueue(const QString& path);

    QStringList m_pending;
};

} // namespace shell
