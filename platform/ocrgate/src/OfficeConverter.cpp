/*
 * Turns HTML or CSV sources into office files by running one converter process per job and copying
 * what it made to the job's target. The batch convert starts every job first and only then waits
 * for each in turn under one shared deadline, so the runs overlap. start picks the filter, profile
 * and arguments; finish waits, checks and saves. Both report failure as a non-empty string, and a
 * job whose start failed never reaches finish.
 */
#include "OfficeConverter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace ocrgate {

namespace {

struct Conversion {
    // Used twice: as the output type given to --convert-to and as the suffix of the file that
    // finish looks for.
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

// The last line the converter printed, cut to a length a message can show.
QString lastLineOf(const QByteArray& output)
{
    // Splitting empty output still yields one empty entry, so silence comes back as an empty line.
    // A line of 350 characters is shown as its first 300 and an ellipsis.
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QString line = QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.last().trimmed());
    constexpr int kMostShown = 300;
    if (line.size() > kMostShown)
        line = line.left(kMostShown) + QStringLiteral("…");
    return line;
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

// One conversion under way: its output folder (also its temporary folder)
// and its process.
struct OfficeConverter::Run {
    // Declared before process so that it is destroyed after it: the process has ended before its
    // folder is removed.
    QTemporaryDir out;
    QProcess process;
    bool started = false;
};

QString OfficeConverter::convert(const QString& source, Ocr::EFormat format, const QString& target)
{
    return convert(QList<Job>{{source, format, target}}).value(0);
}

QStringList OfficeConverter::convert(const QList<Job>& jobs)
{
    std::vector<std::unique_ptr<Run>> runs;
    QStringList errors;
    for (const Job& job : jobs) {
        // Held by pointer because neither a QTemporaryDir nor a QProcess can be copied into the
        // vector. errors gets one entry per job, so jobs, runs and errors share an index.
        runs.push_back(std::make_unique<Run>());
        errors << start(job, *runs.back());
    }
    // The budget counts from here for the whole batch: with 120000 ms, a first job that takes 50 s
    // leaves 70 s for the second. Once it is spent, 0 is passed on, which still lets finished runs
    // be collected; a negative wait would mean no limit to QProcess.
    QDeadlineTimer deadline(m_timeoutMs);
    for (int i = 0; i < jobs.size(); ++i)
        if (errors[i].isEmpty())
            errors[i]
                = finish(jobs[i], *runs[std::size_t(i)], int(std::max<qint64>(deadline.remainingTime(), 0)));
    return errors;
}

QString OfficeConverter::start(const Job& job, Run& run)
{
    Conversion conversion{};
    if (!conversionOf(job.format, &conversion))
        return QStringLiteral("The office converter does not write %1.").arg(Ocr::formatSuffix(job.format));
    if (m_program.isEmpty())
        return QStringLiteral("No office converter is installed for %1.").arg(conversion.extension);
    // The lookup creates an empty entry on first use. A folder that could not be made is reset, so
    // the next conversion to this format tries again instead of keeping an invalid one.
    std::unique_ptr<QTemporaryDir>& profile = m_profiles[job.format];
    if (!profile) {
        profile = std::make_unique<QTemporaryDir>();
        if (!profile->isValid()) {
            const QString why = profile->errorString();
            profile.reset();
            return QStringLiteral("Cannot make the office converter's profile folder: %1").arg(why);
        }
    }
    if (!run.out.isValid())
        return QStringLiteral("Cannot make the office converter's output folder: %1")
            .arg(run.out.errorString());

    QStringList arguments{QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(profile->path()).toString(QUrl::FullyEncoded),
        QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
        QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck")};
    // The workbooks are read from CSV and need the import filter named; the document comes from
    // HTML and goes without it.
    if (job.format != Ocr::Format_Doc)
        arguments << QStringLiteral("--infilter=") + QLatin1String(kCsvImport);
    arguments << QStringLiteral("--convert-to")
              << QStringLiteral("%1:%2").arg(
                     QLatin1String(conversion.extension), QLatin1String(conversion.filter))
              << QStringLiteral("--outdir") << run.out.path() << job.source;

    // Error output is merged in so that finish can quote the last line whichever channel it came
    // on.
    run.process.setProcessChannelMode(QProcess::MergedChannels);
    // Its own temporary files go with the output folder, even from a run
    // stopped at the time-out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), run.out.path());
    run.process.setProcessEnvironment(environment);
    run.process.start(m_program, arguments);
    if (!run.process.waitForStarted(m_timeoutMs))
        return QStringLiteral("The office converter could not be started: %1").arg(run.process.errorString());
    run.started = true;
    return QString();
}

QString OfficeConverter::finish(const Job& job, Run& run, int remainingMs)
{
    Conversion conversion{};
    // The result can be ignored: only jobs for which start found a conversion get here.
    conversionOf(job.format, &conversion);
    QProcess& process = run.process;
    // waitForFinished also returns false when the process had already ended, so the state decides
    // whether this is a time-out. The wait after kill has no limit, so the process is gone before
    // its folder is deleted.
    if (!process.waitForFinished(remainingMs) && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        return QStringLiteral("The office converter did not finish %1 within %2 s.")
            .arg(QLatin1String(conversion.extension))
            .arg(m_timeoutMs / 1000);
    }
    // The converter names its output after the source: page.csv turned into xlsx is looked for as
    // page.xlsx in this run's own folder.
    const QString produced
        = QDir(run.out.path())
              .filePath(QFileInfo(job.source).completeBaseName() + QLatin1Char('.') + conversion.extension);
    QFile result(produced);
    // A zero exit code is not enough; a missing or empty file counts as a failure too.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !result.open(QIODevice::ReadOnly) || result.size() == 0) {
        // Its own last words say why, as when it aborts on starting.
        const QString said = lastLineOf(process.readAll());
        return QStringLiteral("The office converter made no %1 (exit code %2)%3")
            .arg(QLatin1String(conversion.extension))
            .arg(process.exitCode())
            .arg(said.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + said);
    }
    const QByteArray bytes = result.readAll();
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile file(job.target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write \"%1\": %2").arg(job.target, file.errorString());
    return QString();
}

} // namespace ocrgate
