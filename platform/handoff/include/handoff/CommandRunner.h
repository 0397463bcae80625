#pragma once

#include "handoff/HandOffExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace handoff {

// How a program run ended.
struct CommandResult {
    bool started = false; // the program could be started at all
    bool finished = false; // it ended within the time given
    int exitCode = -1; // its exit code; -1 when it did not end normally
    QByteArray output; // what it wrote to its standard output

    bool succeeded() const { return started && finished && exitCode == 0; }
};

// The desktop as the hand-off extensions use it. Programs always get their
// arguments as a list, each one passed to the program unchanged, so no value
// a user or a scan brings can change what is run. The process-wide runner is
// the desktop one unless a test installed its own. Safe to call from any
// thread.
class HANDOFF_EXPORT CommandRunner {
public:
    virtual ~CommandRunner();

    static CommandRunner& instance();
    // Makes `runner` the process-wide one; null goes back to the desktop.
    static void install(std::unique_ptr<CommandRunner> runner);

    // Runs `program` with `arguments`, writes `input` to its standard input
    // and waits up to `timeoutMs` for it to end.
    virtual CommandResult run(
        const QString& program, const QStringList& arguments, const QByteArray& input, int timeoutMs)
        = 0;
    // Starts `program` on its own, not waited for; false when it could not start.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens the address with the desktop's handler (the browser for web pages).
    virtual bool openUrl(const QUrl& url) = 0;
    // The absolute path of an installed program: `program` itself when it is
    // an absolute path to an executable, else the match on PATH; empty when
    // there is none.
    virtual QString findProgram(const QString& program) const = 0;
    // Whether a process of this user runs under that command name.
    virtual bool isProcessRunning(const QString& commandName) const = 0;
    // The desktop file of the default handler of links of `scheme` ("mailto"),
    // for example "thunderbird.desktop"; empty when none is set.
    virtual QString defaultHandler(const QString& scheme) const = 0;
};

} // namespace handoff
