#pragma once

#include <QString>
#include <QStringList>

namespace platform::elevation {

// How one command with administrator rights ended.
struct ElevatedResult {
    enum class Outcome {
        Done,
        // The user dismissed the password dialog, or polkit did not grant
        // the right.
        NotAuthorised,
        // The helper refused an argument or the operation failed, or the
        // command could not be started or did not end.
        Failed,
    };

    Outcome outcome = Outcome::Failed;
    // The exit code of the command; -1 when it did not end by itself.
    int exitCode = -1;
    // What the helper (or pkexec) said on its error output, or why the
    // command could not run.
    QString message;

    bool done() const { return outcome == Outcome::Done; }
};

// The steps that need administrator rights: placing prepared modules,
// packages and skins into the all-users folders and removing modules from
// there, the machine-wide settings of the active OCR module and skin, and
// the active skin link.
// Each call waits for its command to end. Calls are serialised across the
// whole process, whichever object they are made on, so commands run in the
// order their callers make them.
class ElevatedCommands {
public:
    virtual ~ElevatedCommands() = default;

    // Places a prepared folder or file (the caller's own; left untouched) at
    // a direct child of the all-users extensions folder or the skins folder,
    // replacing what was there.
    virtual ElevatedResult place(const QString& source, const QString& destination) = 0;
    // Writes "Ui.activeOcr", "Ui.activeOcrVersion" or "Ui.skinName" into
    // the machine-wide settings.
    virtual ElevatedResult setSetting(const QString& key, const QString& value) = 0;
    // Points the active skin link at an installed skin folder.
    virtual ElevatedResult linkActiveSkin(const QString& destination) = 0;
    // Removes the module folder of that id (a module id, never a path) from
    // the all-users extensions folder. Done also when nothing of that id is
    // installed there. Commands that cannot remove anything keep this
    // answer: Failed, so the module stays.
    virtual ElevatedResult removeModule(const QString& id)
    {
        ElevatedResult result;
        result.message = QStringLiteral("These commands cannot remove the module %1").arg(id);
        return result;
    }
};

// The commands as command lines of the administrator helper; a subclass
// says how the helper is started.
class HelperCommandLine : public ElevatedCommands {
public:
    ElevatedResult place(const QString& source, const QString& destination) override;
    ElevatedResult setSetting(const QString& key, const QString& value) override;
    ElevatedResult linkActiveSkin(const QString& destination) override;
    ElevatedResult removeModule(const QString& id) override;

protected:
    // Runs the helper with the verb and its arguments and waits for it.
    virtual ElevatedResult runHelper(const QStringList& arguments) = 0;
};

} // namespace platform::elevation
