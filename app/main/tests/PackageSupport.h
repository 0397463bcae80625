#pragma once

// Building the Debian package from the build's installation, for the tests
// that check it and the test that installs it.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>

namespace packagetest {

inline QString path(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Runs a tool to its end; empty when it failed, with its output in `failure`.
inline QString runChecked(
    const QString& program, const QStringList& arguments, QString* failure, int limitMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(limitMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *failure = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(":\n")
            + QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput());
        return QString();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Builds the package into `folder`; its path, or empty with `failure` said.
inline QString buildPackage(const QString& folder, QString* failure)
{
    runChecked(QStringLiteral(QP_CPACK_COMMAND),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), folder,
            QStringLiteral("--config"), QStringLiteral(QP_BINARY_DIR "/CPackConfig.cmake")},
        failure, 280000);
    if (!failure->isEmpty())
        return QString();
    const QStringList packages = QDir(folder).entryList({QStringLiteral("quillpad_*.deb")}, QDir::Files);
    if (packages.size() != 1) {
        *failure = QStringLiteral("packages built: ") + packages.join(QLatin1Char(' '));
        return QString();
    }
    return QDir(folder).filePath(packages.first());
}

// Why the package of this build is not checked, or empty.
inline QString packageSkipReason()
{
#ifdef QP_SANITIZED_BUILD
    return QStringLiteral("a sanitizer build makes no package that a machine receives");
#else
    return QString();
#endif
}

inline bool hasPackagingTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty();
}

} // namespace packagetest
