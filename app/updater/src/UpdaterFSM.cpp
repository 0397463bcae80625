/*
 * Runs the updater as a Qt state machine: its own event_ signals drive the transitions, and an
 * event with no transition in the current state has no effect. Update information and error texts
 * travel as signal arguments, which are kept when the machine picks a transition and stored when
 * that transition triggers, before the target state is entered. Entering a state other than Active
 * is then announced by name through a zero-delay timer object. setupStateMachine must run once
 * before the machine is started.
 */
#include "updater/UpdaterFSM.h"

#include <QMetaMethod>
#include <QSignalTransition>

namespace updater {

SMClass_UpdaterFSM::SMClass_UpdaterFSM(QObject* parent)
    : QStateMachine(parent)
{
    registerUpdateMetaTypes();
}

void SMClass_UpdaterFSM::setupStateMachine()
{
    m_machineName = QStringLiteral("UpdaterFSM");
    setObjectName(m_machineName);

    m_active = new QState(this);
    m_active->setObjectName(QStringLiteral("Active"));
    setInitialState(m_active);
    const auto make = [this](const char* name) {
        auto* state = new QState(m_active);
        state->setObjectName(QString::fromLatin1(name));
        return state;
    };
    m_checkingForUpdate = make("CheckingForUpdate");
    m_upToDate = make("UpToDate");
    m_updateAvailableForDownload = make("UpdateAvailableForDownload");
    // A final state inside Active, not at the top level: entering it finishes Active but does not
    // stop the machine, so event_shutDown can still lead out of it.
    m_restartNecessary = new QFinalState(m_active);
    m_restartNecessary->setObjectName(QStringLiteral("RestartNecessary"));
    m_installing = make("Installing");
    m_downloadPaused = make("DownloadPaused");
    m_updateReadyToInstall = make("UpdateReadyToInstall");
    m_error = make("Error");
    m_downloading = make("Downloading");
    m_start = make("Start");
    m_active->setInitialState(m_start);
    m_shuttingDown = new QState(this);
    m_shuttingDown->setObjectName(QStringLiteral("ShuttingDown"));

    const auto transition = [this](QState* source, auto signal, QAbstractState* target) {
        auto* t = new QSignalTransition(this, signal, source);
        t->setTargetState(target);
        return t;
    };
    using M = SMClass_UpdaterFSM;
    // Set on the parent, this holds in every child state of Active; ShuttingDown itself has no way
    // out.
    transition(m_active, &M::event_shutDown, m_shuttingDown);
    transition(m_checkingForUpdate, &M::event_noNewUpdate, m_upToDate);
    // The triggered signal comes after the source is left and before the target is entered, so
    // m_newUpdateInfo is set when UpdateAvailableForDownload is reported.
    connect(transition(m_checkingForUpdate, &M::event_newUpdate, m_updateAvailableForDownload),
        &QSignalTransition::triggered, this, &M::takeUpdateInfoFromEvent);
    connect(transition(m_checkingForUpdate, &M::event_error, m_error), &QSignalTransition::triggered, this,
        &M::takeErrorFromEvent);
    transition(m_upToDate, &M::event_trigger, m_checkingForUpdate);
    transition(m_updateAvailableForDownload, &M::event_trigger, m_checkingForUpdate);
    transition(m_updateAvailableForDownload, &M::event_continue, m_downloading);
    transition(m_installing, &M::event_installationDone, m_upToDate);
    connect(transition(m_installing, &M::event_error, m_error), &QSignalTransition::triggered, this,
        &M::takeErrorFromEvent);
    transition(m_downloadPaused, &M::event_resumeDownload, m_downloading);
    transition(m_updateReadyToInstall, &M::event_continue, m_installing);
    transition(m_updateReadyToInstall, &M::event_requireRestart, m_restartNecessary);
    transition(m_updateReadyToInstall, &M::event_installLater, m_upToDate);
    transition(m_error, &M::event_trigger, m_checkingForUpdate);
    connect(transition(m_downloading, &M::event_error, m_error), &QSignalTransition::triggered, this,
        &M::takeErrorFromEvent);
    connect(transition(m_downloading, &M::event_downloadFinished, m_updateReadyToInstall),
        &QSignalTransition::triggered, this, &M::takeUpdateInfoFromEvent);
    transition(m_downloading, &M::event_pauseDownload, m_downloadPaused);
    transition(m_start, &M::event_foundCompleteDownload, m_updateReadyToInstall);
    transition(m_start, &M::event_noCompleteDownload, m_upToDate);

    for (QAbstractState* state : std::initializer_list<QAbstractState*>{m_checkingForUpdate, m_upToDate,
             m_updateAvailableForDownload, m_restartNecessary, m_installing, m_downloadPaused,
             m_updateReadyToInstall, m_error, m_downloading, m_start, m_shuttingDown}) {
        connect(state, &QAbstractState::entered, this, [this, state] { report(state->objectName()); });
    }
}

void SMClass_UpdaterFSM::set_errorMsg(const QString& value)
{
    m_errorMsg = value;
    emit errorMsg_changed(value);
}

void SMClass_UpdaterFSM::set_newUpdateInfo(const UpdateInfo& value)
{
    m_newUpdateInfo = value;
    emit newUpdateInfo_changed(value);
}

// Keeps the arguments of the signal about to be matched, since the triggered signal passes none
// on. A null or None event clears them; other event types leave them as they are.
void SMClass_UpdaterFSM::beginSelectTransitions(QEvent* event)
{
    if (!event || event->type() == QEvent::None)
        m_eventArguments.clear();
    else if (event->type() == QEvent::StateMachineSignal)
        m_eventArguments = static_cast<QStateMachine::SignalEvent*>(event)->arguments();
}

void SMClass_UpdaterFSM::takeUpdateInfoFromEvent()
{
    const QVariant argument = m_eventArguments.value(0);
    // With no argument, or one that cannot be converted, the default record is stored, so old
    // information does not stay behind.
    UpdateInfo info;
    if (argument.canConvert<UpdateInfo>())
        info = argument.value<UpdateInfo>();
    set_newUpdateInfo(info);
}

void SMClass_UpdaterFSM::takeErrorFromEvent()
{
    set_errorMsg(m_eventArguments.value(0).toString());
}

// Wraps the state name in a signal event and lets SCC_EventSender emit event_changedToState from
// the event loop, after the current step. The sender frees itself.
void SMClass_UpdaterFSM::report(const QString& state)
{
    const int index = QMetaMethod::fromSignal(&SMClass_UpdaterFSM::event_changedToState).methodIndex();
    new SCC_EventSender(this, 0, new QStateMachine::SignalEvent(this, index, {QVariant(state)}));
}

// Owns the event and sends it once after delay milliseconds. As a child of the machine it is also
// deleted when the machine is.
SCC_EventSender::SCC_EventSender(QStateMachine* machine, int delay, QStateMachine::SignalEvent* event)
    : QTimer(machine)
    , m_machine(machine)
    , m_event(event)
{
    setSingleShot(true);
    setInterval(delay);
    connect(this, &QTimer::timeout, this, &SCC_EventSender::send);
    start();
}

SCC_EventSender::~SCC_EventSender()
{
    delete m_event;
}

void SCC_EventSender::cancel()
{
    stop();
    deleteLater();
}

void SCC_EventSender::send()
{
    QObject* sender = m_event->sender();
    const QMetaMethod method = sender->metaObject()->method(m_event->signalIndex());
    const QVariantList arguments = m_event->arguments();
    // The entries point into arguments, which must therefore outlive invoke. Unused slots stay
    // empty, and arguments past the tenth are dropped.
    QGenericArgument a[10];
    for (int i = 0; i < arguments.size() && i < 10; ++i)
        a[i] = QGenericArgument(arguments[i].typeName(), arguments[i].constData());
    method.invoke(sender, Qt::AutoConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    deleteLater();
}

} // namespace updater
