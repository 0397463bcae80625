#pragma once

#include "handoff/CommandRunner.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <functional>
#include <mutex>

namespace handoff {

// A runner for tests: it starts nothing, records every request (in copies
// that outlive the extension library that made it) and answers as the test
// set it up. Thread-safe, since extensions call it from their
// extension threads.
class HANDOFF_EXPORT RecordingCommandRunner : public CommandRunner {
public:
    enum class Kind { Run, StartDetached, OpenUrl };
    struct Call {
        Kind kind;
        QString program; // Run, StartDetached
        QStringList arguments; // Run, StartDetached
        QByteArray input; // Run
        QUrl url; // OpenUrl
    };

    // What a run of the program answers (default: exit code 0, no output).
    void setResult(const QString& program, const CommandResult& result);
    // Called during each run, before it answers: a test double of the program
    // can look at the files it was given while they exist.
    void setOnRun(const std::function<void(const Call&)>& onRun);
    void addInstalledProgram(const QString& program, const QString& path);
    void setRunning(const QString& commandName, bool running);
    void setDefaultHandler(const QString& scheme, const QString& desktopFile);
    void setStartsDetached(bool starts);
    // Whether addresses open (false: the desktop has no handler, say no browser).
    void setOpensUrls(bool opens);

    QList<Call> calls() const;
    void clear();

    CommandResult run(const QString& program, const QStringList& arguments, const QByteArray& input,
        int timeoutMs) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
    QString findProgram(const QString& program) const override;
    bool isProcessRunning(const QString& commandName) const override;
    QString defaultHandler(const QString& scheme) const override;

private:
    mutable std::mutex m_lock;
    QList<Call> m_calls;
    QMap<QString, CommandResult> m_results;
    QMap<QString, QString> m_installed;
    QSet<QString> m_running;
    QMap<QString, QString> m_handlers;
    std::function<void(const Call&)> m_onRun;
    bool m_startsDetached = true;
    bool m_opensUrls = true;
};

} // namespace handoff
