#include "shell/entry/QtMessageHandler.h"

#include "veneer/Logger.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstdlib>

namespace {

const log4cplus::Logger& mainLogger()
{
    static const log4cplus::Logger instance = Logging::Secret::getLogger("Main");
    return instance;
}

} // namespace

QString withoutAddressDetails(const QString& message)
{
    // The query and fragment (from the first '?' or '#') carry what the
    // user's page or a sign-in put there; they run to the next blank, a
    // quote closing the address kept. A quote inside them (a page's "it's")
    // does not end them.
    static const QRegularExpression address(
        QStringLiteral("\\b(?:https?|ftps?|file|mailto):[^\\s'\"<>?#]*([?#]\\S*?(?=['\"]?(?:\\s|$)))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    int done = 0;
    QRegularExpressionMatchIterator it = address.globalMatch(message);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += message.midRef(done, match.capturedStart(1) - done);
        done = match.capturedEnd(1);
    }
    if (done == 0)
        return message;
    result += message.midRef(done);
    return result;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    // Libraries print addresses whole (Qt's "Unable to detect a web browser
    // to launch '...'" does): a page's text never reaches the log with them.
    const QByteArray text = withoutAddressDetails(message).toLocal8Bit();
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        QLOG_INFO(mainLogger()) << text.constData();
        break;
    case QtWarningMsg:
        QLOG_WARN(mainLogger()) << text.constData();
        break;
    case QtCriticalMsg:
        QLOG_ERROR(mainLogger()) << text.constData();
        break;
    case QtFatalMsg: {
        // The event is written when the adapter goes out of scope, before the abort.
        {
            QLoggerFATAL_(mainLogger()) << text.constData();
        }
        std::abort();
    }
    }
}
