#include "shell/entry/QtMessageHandler.h"

#include "veneer/Logger.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>

namespace {

const log4cplus::Logger& mainLogger()
{
    static const log4cplus::Logger instance = Logging::Secret::getLogger("Main");
    return instance;
}

} // namespace

void qtMessageHandler(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    const QByteArray text = message.toLocal8Bit();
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
        { QLoggerFATAL_(mainLogger()) << text.constData(); }
        std::abort();
    }
    }
}
