#pragma once

#include "services/application/CrashHandler.h"

#include <QApplication>
#include <QString>

class QLocalServer;
class QTranslator;

namespace System {

// The program's application object: Qt's application plus
// - the receiving end of the single-instance messages: a local server named
//   by the application key turns each message of a later start into
//   signalMessageAvailable; only processes of the same user are heard;
// - a guard around the delivery of every event: an exception that escapes
//   an event handler asks for a minidump, is logged and ends the event loop
//   with exit code 1 instead of taking the process down;
// - application activation and files opened from the desktop as signals;
// - the user-interface translation of the configured language.
class CustomApplication : public QApplication {
    Q_OBJECT
public:
    CustomApplication(const QString& key, int& argc, char** argv, CrashHandler* crashHandler);
    ~CustomApplication() override;

    void loadLanguage();
    bool notify(QObject* receiver, QEvent* event) override;
    bool writeMinidump();

    CrashHandler* crashHandler() const { return m_crashHandler; }
    // Whether the local server listens (false when the name was taken or
    // the socket could not be made: later starts cannot reach this one).
    bool isListening() const;
    QString serverPath() const;

Q_SIGNALS:
    void signalFileOpen(QString path);
    void signalMessageAvailable(QString message);
    void signalApplicationActivated();

public Q_SLOTS:
    void receiveMessage();

private:
    bool handleEscapedException(QObject* receiver, QEvent* event, const QString& cause);

    CrashHandler* m_crashHandler;
    QTranslator* m_translator;
    // Qt's own texts (file dialogs, standard buttons) in the same language.
    QTranslator* m_qtTranslator = nullptr;
    QString m_key;
    QLocalServer* m_localServer;
};

} // namespace System
