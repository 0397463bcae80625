#pragma once

#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/TestMain.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUrl>

#include <memory>

namespace endtoend {

// The loopback server on a thread of its own: it serves while the program's
// runs come and go, each with an application object and event loop of its
// own. A thread's event loop wants an application object when it starts, so
// a short-lived one stands in before the program's first run.
class ServerThread {
public:
    ServerThread()
    {
        std::unique_ptr<testsupport::ApplicationWithArguments<QCoreApplication>> standIn;
        if (!QCoreApplication::instance())
            standIn = std::make_unique<testsupport::ApplicationWithArguments<QCoreApplication>>(
                std::vector<std::string>{"update-server"});
        m_thread.start();
        m_context.moveToThread(&m_thread);
        call([this] {
            m_server = std::make_unique<testsupport::LoopbackHttpsServer>();
            m_listening = m_server->listen();
        });
    }
    ~ServerThread()
    {
        call([this] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    bool listening() const { return m_listening; }
    QUrl url(const QString& path) const { return m_server->url(path); }
    const testsupport::TestCertificate& certificate() const { return m_server->certificate(); }
    void setReply(const QString& path, const testsupport::ScriptedReply& reply)
    {
        call([&] { m_server->setReply(path, reply); });
    }
    QList<testsupport::RecordedRequest> requests()
    {
        QList<testsupport::RecordedRequest> seen;
        call([&] { seen = m_server->requests(); });
        return seen;
    }

private:
    template <typename Call> void call(const Call& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<testsupport::LoopbackHttpsServer> m_server;
    bool m_listening = false;
};

} // namespace endtoend
