#pragma once

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// Routes Qt's messages into the log4cplus logger "Main": debug and info at
// INFO, warning at WARN, critical at ERROR, fatal at FATAL followed by
// abort(). The emitting code's file, line and function are not logged, nor
// the query and fragment of any web or mail address in the text.
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The message with every web, file and mail address cut before its query
// and fragment: "launch 'https://host/page#words'" gives "launch 'https://host/page'".
QString withoutAddressDetails(const QString& message);
