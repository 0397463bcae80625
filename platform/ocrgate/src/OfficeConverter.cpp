#include "OfficeConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>

namespace ocrgate {

namespace {

struct Conversion {
    const char* extension;
    const char* filter;
};

// The converter's export filter of each format; the workbooks come from
// UTF-8 comma-separated values whose quoted cells are taken as text.
bool conversionOf(Ocr::EFormat format, Conversion* conversion)
{
    switch (format) {
    case Ocr::Format_Doc:
        *conversion = {"doc", "MS Word 97"};
        return true;
    case Ocr::Format_Xls:
        *conversion = {"xls", "MS Excel 97"};
        return true;
    case Ocr::Format_Xlsx:
        *conversion = {"xlsx", "Calc MS Excel 2007 XML"};
        return true;
    case Ocr::Format_Xml:
        *conversion = {"xml", "MS Excel 2003 XML"};
        return true;
    default:
        return false;
    }
}

constexpr const char* kCsvImport = "CSV:44,34,76,1,,0,true,false";

} // namespace

QString OfficeConverter::findProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

OfficeConverter::OfficeConverter(QString program, int timeoutMs)
    : m_program(std::move(program))
    , m_timeoutMs(timeoutMs)
{
}

OfficeConverter::~OfficeConverter() = default;

QString OfficeConverter::convert(const QString& source, Ocr::EFormat format, const QString& target)
{
    Conversion conversion{};
    if (!conversionOf(format, &conversion))
        return QStringLiteral("The office converter does not write %1.").arg(Ocr::formatSuffix(format));
    if (m_program.isEmpty())
        return QStringLiteral("No office converter is installed for %1.").arg(conversion.extension);
    if (!m_profile) {
        m_profile = std::make_unique<QTemporaryDir>();
        if (!m_profile->isValid()) {
            const QString why = m_profile->errorString();
            m_profile.reset();
            return QStringLiteral("Cannot make the office converter's profile folder: %1").arg(why);
        }
    }
    QTemporaryDir out;
    if (!out.isValid())
        return QStringLiteral("Cannot make the office converter's output folder: %1").arg(out.errorString());

    QStringList arguments{QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(m_profile->path()).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
        QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck")};
    if (format != Ocr::Format_Doc)
        arguments << QStringLiteral("--infilter=") + QLatin1String(kCsvImport);
    arguments << QStringLiteral("--convert-to")
              << QStringLiteral("%1:%2").arg(
                     QLatin1String(conversion.extension), QLatin1String(conversion.filter))
              << QStringLiteral("--outdir") << out.path() << source;

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Its own temporary files go with the output folder, even from a run
    // stopped at the time-out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), out.path());
    process.setProcessEnvironment(environment);
    process.start(m_program, arguments);
    if (!process.waitForStarted(m_timeoutMs))
        return QStringLiteral("The office converter could not be started: %1").arg(process.errorString());
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        return QStringLiteral("The office converter did not finish %1 within %2 s.")
            .arg(QLatin1String(conversion.extension))
            .arg(m_timeoutMs / 1000);
    }
    const QString produced
        = QDir(out.path())
              .filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.') + conversion.extension);
    QFile result(produced);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !result.open(QIODevice::ReadOnly) || result.size() == 0)
        return QStringLiteral("The office converter made no %1 (exit code %2).")
            .arg(QLatin1String(conversion.extension))
            .arg(process.exitCode());
    const QByteArray bytes = result.readAll();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString());
    return QString();
}

} // namespace ocrgate
