/*
 * Puts together the version, build time and shortened source revision as text, and writes them to
 * the log between two rules along with the current time.
 */
#include "shell/splash/StartupBanner.h"

#include "veneer/Logger.h"

#include <QDateTime>
#include <QLocale>

namespace shell {

namespace {

const QString kRule(80, QLatin1Char('='));

// __DATE__ ("Dec 27 2026") and __TIME__ ("07:48:37") of this file's build.
QString buildTimestamp()
{
    // __DATE__ pads a one-digit day with a second space, which simplified() removes so that the
    // format matches. The C locale reads the English month names whatever the user's language.
    const QString text = QStringLiteral(__DATE__ " " __TIME__).simplified();
    const QDateTime built = QLocale::c().toDateTime(text, QStringLiteral("MMM d yyyy hh:mm:ss"));
    return built.isValid() ? built.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : text;
}

} // namespace

QString buildInfoText()
{
    const QString version = QStringLiteral(QP_VERSION_TEXT " (" QP_BUILD_NUMBER ")");
    const QString revision = QStringLiteral(QP_SOURCE_REVISION).left(8);
    // One arg call fills all three places at once, so a percent sign in a value is not taken for a
    // place.
    return (QStringLiteral("Version:") + QStringLiteral(" %1\n") + QStringLiteral("Timestamp:")
        + QStringLiteral(" %2\n") + QStringLiteral("git hash: %3"))
        .arg(version, buildTimestamp(), revision);
}

void logStartupBanner(const log4cplus::Logger& logger)
{
    QLOG_INFO(logger).noquote() << kRule;
    QLOG_INFO(logger) << "Starting "
                      << "Quillpad"
                      << ":" << QDateTime::currentDateTime().toString(Qt::TextDate);
    QLOG_INFO(logger) << "Build info:\n" << buildInfoText();
    QLOG_INFO(logger).noquote() << kRule;
}

} // namespace shell
