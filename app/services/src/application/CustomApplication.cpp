/*
 * Runs the application object of a single-instance GUI program: it listens on a local socket for
 * messages from other processes of the user, turns file-open and activation events into signals,
 * and catches exceptions that would otherwise leave an event handler. The constructor claims the
 * socket; each later connection goes through receiveMessage, which checks the peer's user id
 * before reading and re-emits the text as signalMessageAvailable. Every event passes through
 * notify, whose catch clauses all end in handleEscapedException: dump, log, then ask the event
 * loop to end. loadLanguage can be called again to switch languages, since it replaces the
 * translators of the call before.
 */
#include "services/application/CustomApplication.h"

#include "services/application/PeerCheck.h"

#include "application/InstanceMessageReader.h"

#include "veneer/ConfigUi.h"
#include "veneer/Exceptions.h"
#include "veneer/Logger.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QTranslator>

#include <typeinfo>

#include <unistd.h>

namespace System {

namespace {

log4cplus::Logger& logger()
{
    // Built on the first call rather than at program start, so the logger is not requested during
    // static initialisation.
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo.ScanApp");
    return instance;
}

const int kMessageWaitMs = 1000;

// The fields of the second critical message about an escaped exception.
struct ReceiverDescription {
    // "n/a" survives for a null receiver, and in parentClassName for one without a parent.
    QByteArray className = "n/a";
    QByteArray objectName = "n/a";
    QByteArray velmorId = "n/a";
    QByteArray parentClassName = "n/a";
};

ReceiverDescription describe(const QObject* receiver)
{
    ReceiverDescription description;
    if (!receiver)
        return description;
    description.className = receiver->metaObject()->className();
    description.objectName = receiver->objectName().toUtf8();
    // A receiver without this property yields an empty string here, not "n/a".
    description.velmorId = receiver->property("velmorID").toString().toUtf8();
    if (const QObject* parent = receiver->parent())
        description.parentClassName = parent->metaObject()->className();
    return description;
}

} // namespace

// QApplication keeps the reference to argc and the argv pointer, so both must outlive this object.
CustomApplication::CustomApplication(const QString& key, int& argc, char** argv, CrashHandler* crashHandler)
    : QApplication(argc, argv)
    , m_crashHandler(crashHandler)
    , m_translator(nullptr)
    , m_key(key)
    , m_localServer(nullptr)
{
    QLOG_INFO(logger()) << "Entering "
                           "System::CustomApplication::CustomApplication(const QString &, int &, char **, "
                           "CrashHandler *)().";

    // A crashed earlier run leaves its socket file behind, which would make
    // listening fail. The single-instance guard has made sure by now that no
    // other instance owns it.
    const QString path = serverPath();
    QLocalServer::removeServer(path);

    m_localServer = new QLocalServer(this);
    // Must precede listen(), which applies the access restriction as it creates the socket.
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_localServer, &QLocalServer::newConnection, this, &CustomApplication::receiveMessage);
    // A failure is only logged: the program runs on without receiving messages, and isListening()
    // then returns false.
    if (m_localServer->listen(path))
        QLOG_INFO(logger()) << "QLocalServer listen at: " << m_key;
    else
        QLOG_WARN(logger()) << "QLocalServer cannot listen at: " << m_key << m_localServer->errorString();
}

CustomApplication::~CustomApplication()
{
    // Both translators are created without a parent, so nothing else deletes them.
    if (m_translator) {
        removeTranslator(m_translator);
        delete m_translator;
    }
    if (m_qtTranslator) {
        removeTranslator(m_qtTranslator);
        delete m_qtTranslator;
    }
    // The server is also a child of this object; deleting it here takes it off the child list, so
    // QObject's destructor does not delete it a second time.
    delete m_localServer;
}

bool CustomApplication::isListening() const
{
    return m_localServer && m_localServer->isListening();
}

QString CustomApplication::serverPath() const
{
    return localServerPath(m_key);
}

void CustomApplication::receiveMessage()
{
    // Several connections may be waiting by the time the slot runs; the loop empties the queue
    // until a null pointer comes back.
    while (QLocalSocket* socket = m_localServer->nextPendingConnection()) {
        // The socket is done with once its message was read, whatever it held.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

        const std::optional<uid_t> peer = peerUid(socket->socketDescriptor());
        if (!isPeerAllowed(peer, getuid())) {
            qWarning() << "Refused a message from a process of another user, uid"
                       << (peer ? QString::number(*peer) : QStringLiteral("unknown"));
            // Drops the connection before anything is read from it. Repeated deleteLater calls on
            // one object are harmless, so this one may coincide with the one connected to
            // disconnected.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The message is whatever the sender wrote before it disconnected: a
        // path written in several pieces arrives whole.
        readInstanceMessage(socket, kMessageWaitMs, [this](const QString& message) {
            QLOG_INFO(logger()) << "Received message through pipe:" << message;
            Q_EMIT signalMessageAvailable(message);
        });
    }
}

// The signals are emitted inside the try block, so an exception from a directly connected slot is
// handled like one from an event handler. FileOpen ends here and never reaches
// QApplication::notify.
bool CustomApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        switch (event->type()) {
        case QEvent::ApplicationActivate:
            Q_EMIT signalApplicationActivated();
            return QApplication::notify(receiver, event);
        case QEvent::FileOpen:
            Q_EMIT signalFileOpen(static_cast<QFileOpenEvent*>(event)->file());
            return true;
        default:
            return QApplication::notify(receiver, event);
        }
    } catch (const pb_utilities::Exceptions::BaseException& e) {
        return handleEscapedException(receiver, event,
            QString::asprintf(
                "Caught boost exception: '%s'", pb_utilities::Exceptions::errorMessage(e).c_str()));
    } catch (const std::exception& e) {
        return handleEscapedException(
            receiver, event, QString::asprintf("Caught std exception: '%s'", e.what()));
    } catch (...) {
        return handleEscapedException(receiver, event, QStringLiteral("Caught unknown exception."));
    }
}

// Called from within the catch clauses of notify, and its result becomes the result of notify. The
// dump comes first, ahead of logging and the exit request.
bool CustomApplication::handleEscapedException(QObject* receiver, QEvent* event, const QString& cause)
{
    const bool dumped = writeMinidump();
    qCritical("%s", qUtf8Printable(cause));
    const ReceiverDescription description = describe(receiver);
    qCritical(
        "Error while handling event %s (type: %d) by object %s (name: '%s', velmorID: '%s', parent: '%s')",
        typeid(*event).name(), static_cast<int>(event->type()), description.className.constData(),
        description.objectName.constData(), description.velmorId.constData(),
        description.parentClassName.constData());
    // Only asks the event loop to finish with code 1; control returns here and the stack unwinds
    // normally.
    QCoreApplication::exit(1);
    return dumped;
}

// True also when no handler is installed, so false means only that an attempted dump failed.
bool CustomApplication::writeMinidump()
{
    if (!m_crashHandler) {
        qWarning("No crash handler is installed. Ignoring the writing of a minidump");
        return true;
    }
    bool written = false;
    // An exception from the handler must stop here: this runs inside a catch clause of notify, and
    // a second one would escape into Qt's event loop.
    try {
        written = m_crashHandler->writeMinidump();
    } catch (...) {
        written = false;
    }
    if (written) {
        qCritical("Writing of minidump was a success!");
        return true;
    }
    qCritical("Failure writing a minidump! This is a severe exception.");
    return false;
}

void CustomApplication::loadLanguage()
{
    const QString language = pb_utilities::ConfigUi().language();
    // The language "de_DE", for example, gives ":/Languages/ui_de_DE.qm".
    const QString path = QStringLiteral(":/Languages/ui_") + language + QStringLiteral(".qm");
    if (!QFileInfo::exists(path))
        qWarning() << "file does not exist" << path;

    if (m_qtTranslator) {
        removeTranslator(m_qtTranslator);
        delete m_qtTranslator;
        // Cleared because the load below may fail and leave the member unassigned; the destructor
        // and the next call would otherwise delete the old translator again.
        m_qtTranslator = nullptr;
    }
    // Installed before the program's own, which is asked first.
    auto* qtTranslator = new QTranslator;
    if (qtTranslator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        installTranslator(qtTranslator);
        m_qtTranslator = qtTranslator;
    } else {
        // English needs none; another language without it keeps Qt's English.
        delete qtTranslator;
    }

    auto* translator = new QTranslator;
    // This load, not the existence check above, decides on the fallback to English.
    if (!translator->load(path)) {
        qWarning() << "Error loading translation. Missing file" << path;
        (void)translator->load(QStringLiteral(":/Languages/ui_en_US.qm"));
    }
    if (m_translator) {
        removeTranslator(m_translator);
        delete m_translator;
    }
    installTranslator(translator);
    m_translator = translator;

    // The language's own direction, even when its translation fell back to
    // English.
    setLayoutDirection(QLocale(language).textDirection());
}

} // namespace System
