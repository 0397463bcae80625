/*
 * Checks what CustomApplication::notify() does when an event handler throws: the messages it
 * reports, the minidump it asks for, its return value and the end of the event loop. Receiver
 * throws on demand from inside event delivery, and ScriptedCrashHandler fixes how the minidump
 * ends. Most tests call notify() directly and then read the messages recorded by the fixture. The
 * last test covers the two application events that are turned into signals.
 */
#include "ApplicationFixture.h"

#include "veneer/Exceptions.h"

#include <QFileOpenEvent>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace System;

namespace {

// An object whose event handler runs what the test gives it.
class Receiver : public QObject {
public:
    explicit Receiver(std::function<void()> onEvent = {}, QObject* parent = nullptr)
        : QObject(parent)
        , m_onEvent(std::move(onEvent))
    {
    }
    bool event(QEvent* event) override
    {
        // Recorded before the action runs, so an event whose handler throws is listed too.
        seen.append(event->type());
        // Only User events run the action; other events that Qt sends to the object do not throw.
        if (event->type() == QEvent::User && m_onEvent)
            m_onEvent();
        return QObject::event(event);
    }
    QList<QEvent::Type> seen;

private:
    std::function<void()> m_onEvent;
};

// A crash handler whose minidump succeeds, fails or throws as told, and which counts the attempts.
class ScriptedCrashHandler : public CrashHandler {
public:
    enum EOutcome { EOutcome_Written, EOutcome_Failed, EOutcome_Throws };
    explicit ScriptedCrashHandler(EOutcome outcome)
        : m_outcome(outcome)
    {
    }
    void initialize() override { }
    void sendFeedback(bool) override { }
    bool writeMinidump() override
    {
        // Counted before the throw, so that a throwing attempt is included.
        ++dumps;
        if (m_outcome == EOutcome_Throws)
            throw std::runtime_error("no room");
        return m_outcome == EOutcome_Written;
    }
    int dumps = 0;

private:
    EOutcome m_outcome;
};

class ExceptionGuard : public ApplicationFixture { };

} // namespace

TEST_F(ExceptionGuard, AnEscapedExceptionEndsTheEventLoopWithExitCodeOne)
{
    CrashHandlerDummy handler;
    CustomApplication& app = makeApp(&handler);
    Receiver thrower([] { throw std::runtime_error("boom"); });
    // The event queue takes ownership of a posted event, so it must come from the heap. Events
    // passed straight to notify() in the other tests can live on the stack.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Should the guard not end the loop, this does with another code.
    QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(app.exec(), 1);
}

TEST_F(ExceptionGuard, EachKindOfExceptionIsNamedInTheFirstCriticalMessage)
{
    CustomApplication& app = makeApp();
    const struct {
        std::function<void()> raise;
        QString cause;
    } cases[] = {
        {[] { throw pb_utilities::Exceptions::ConfigAttributeException("bad value"); },
            QStringLiteral("Caught boost exception: 'bad value'")},
        {[] { throw pb_utilities::Exceptions::BaseException(); },
            QStringLiteral("Caught boost exception: ''")},
        {[] { throw std::out_of_range("past the end"); },
            QStringLiteral("Caught std exception: 'past the end'")},
        {[] { throw 42; }, QStringLiteral("Caught unknown exception.")},
    };
    for (const auto& c : cases) {
        Receiver thrower(c.raise);
        QEvent event(QEvent::User);
        app.notify(&thrower, &event);
        // The list grows over all cases, so it is read from its end: each exception adds the cause
        // and then the description of the receiver, which puts the cause second to last.
        const QStringList critical = messages(QtCriticalMsg);
        ASSERT_GE(critical.size(), 2);
        EXPECT_EQ(critical.at(critical.size() - 2), c.cause);
    }
}

// Without a handler the exception counts as dealt with and the result is true. With one, the
// result is whether the dump was written; a handler that throws counts as a failure.
TEST_F(ExceptionGuard, TheResultOfNotifyIsThatOfTheMinidump)
{
    const struct {
        bool withHandler;
        ScriptedCrashHandler::EOutcome outcome;
        bool result;
        const char* message;
    } cases[] = {
        {false, ScriptedCrashHandler::EOutcome_Written, true,
            "No crash handler is installed. Ignoring the writing of a minidump"},
        {true, ScriptedCrashHandler::EOutcome_Written, true, "Writing of minidump was a success!"},
        {true, ScriptedCrashHandler::EOutcome_Failed, false,
            "Failure writing a minidump! This is a severe exception."},
        {true, ScriptedCrashHandler::EOutcome_Throws, false,
            "Failure writing a minidump! This is a severe exception."},
    };
    // The application object is made once per process; swap handlers by
    // making a new one for each case.
    for (const auto& c : cases) {
        ScriptedCrashHandler handler(c.outcome);
        // The old application must be gone before makeApp() builds the next one, as Qt allows only
        // one at a time and make_unique would construct the new one before the assignment destroys
        // the old.
        m_app.reset();
        CustomApplication& app = makeApp(c.withHandler ? &handler : nullptr);
        Receiver thrower([] { throw std::runtime_error("boom"); });
        QEvent event(QEvent::User);
        EXPECT_EQ(app.notify(&thrower, &event), c.result) << c.message;
        // In the case without a handler the scripted one is never passed on, so its count stays 0.
        EXPECT_EQ(handler.dumps, c.withHandler ? 1 : 0);
        EXPECT_TRUE(messages(QtWarningMsg).contains(QString::fromLatin1(c.message))
            || messages(QtCriticalMsg).contains(QString::fromLatin1(c.message)))
            << c.message;
        // The handler is local to this pass of the loop; the application that was given its
        // address must not outlive it.
        m_app.reset();
    }
}

TEST_F(ExceptionGuard, TheSecondCriticalMessageDescribesTheReceiver)
{
    CustomApplication& app = makeApp();
    QObject parent;
    parent.setObjectName(QStringLiteral("window"));
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the opposite order the parent would delete an object on the stack.
    Receiver child([] { throw std::runtime_error("boom"); }, &parent);
    child.setObjectName(QStringLiteral("button"));
    child.setProperty("velmorID", 17);
    Receiver orphan([] { throw std::runtime_error("boom"); });

    QEvent event(QEvent::User);
    app.notify(&child, &event);
    // 1000 is the value of QEvent::User. The class reads QObject because Receiver has no Q_OBJECT
    // macro, and the parent is shown by its class, not by its name "window".
    EXPECT_TRUE(
        messages(QtCriticalMsg)
            .last()
            .endsWith(QStringLiteral(
                "(type: 1000) by object QObject (name: 'button', velmorID: '17', parent: 'QObject')")))
        << messages(QtCriticalMsg).last().toStdString();
    // A missing name or property gives empty quotes, a missing parent gives n/a.
    app.notify(&orphan, &event);
    EXPECT_TRUE(messages(QtCriticalMsg)
                    .last()
                    .endsWith(QStringLiteral(
                        "(type: 1000) by object QObject (name: '', velmorID: '', parent: 'n/a')")))
        << messages(QtCriticalMsg).last().toStdString();
    EXPECT_TRUE(messages(QtCriticalMsg).last().startsWith(QStringLiteral("Error while handling event ")));
}

TEST_F(ExceptionGuard, FileOpenIsConsumedAndActivationIsBothSignalledAndDelivered)
{
    CustomApplication& app = makeApp();
    QStringList opened;
    int activated = 0;
    QObject::connect(&app, &CustomApplication::signalFileOpen, [&](const QString& path) { opened << path; });
    QObject::connect(&app, &CustomApplication::signalApplicationActivated, [&] { ++activated; });
    Receiver receiver;

    QFileOpenEvent open(QStringLiteral("/home/u/pack.xpak"));
    EXPECT_TRUE(app.notify(&receiver, &open));
    QEvent activate(QEvent::ApplicationActivate);
    app.notify(&receiver, &activate);

    EXPECT_EQ(opened, QStringList{QStringLiteral("/home/u/pack.xpak")});
    EXPECT_EQ(activated, 1);
    // The list holds the activation alone: the file event was answered with true and never reached
    // the receiver.
    EXPECT_EQ(receiver.seen, QList<QEvent::Type>{QEvent::ApplicationActivate});
}
