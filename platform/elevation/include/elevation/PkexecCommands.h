#pragma once

#include "elevation/ElevatedCommands.h"

namespace platform::elevation {

// The Linux implementation: pkexec runs the administrator helper as root
// after polkit has asked the user for the administrator's password (the
// action of the policy installed beside the helper). pkexec's exit codes 126
// (dialog dismissed) and 127 (not authorised) read as NotAuthorised.
class PkexecCommands : public HelperCommandLine {
public:
    // The helper installed beside the running program:
    // <program folder>/../libexec/quillpad/quillpad-admin-helper.
    static QString installedHelperPath();

    explicit PkexecCommands(QString pkexecProgram = QStringLiteral("/usr/bin/pkexec"),
        QString helperPath = installedHelperPath());

protected:
    ElevatedResult runHelper(const QStringList& arguments) override;

private:
    QString m_pkexec;
    QString m_helper;
};

} // namespace platform::elevation
