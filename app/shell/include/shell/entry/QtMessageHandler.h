#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// Routes Qt's messages into the log4cplus logger "Main": debug and info at
// INFO, warning at WARN, critical at ERROR, fatal at FATAL followed by
// abort(). The emitting code's file, line and function are not logged.
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
