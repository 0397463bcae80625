#pragma once

#include "handoff/CommandRunner.h"

namespace handoff {

// The runner of a Linux desktop: QProcess without a shell, the desktop's
// URL handler (xdg-open behind QDesktopServices), PATH, /proc and xdg-mime.
class DesktopCommandRunner : public CommandRunner {
public:
    CommandResult run(const QString& program, const QStringList& arguments, const QByteArray& input,
        int timeoutMs) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
    QString findProgram(const QString& program) const override;
    bool isProcessRunning(const QString& commandName) const override;
    QString defaultHandler(const QString& scheme) const override;
};

} // namespace handoff
