#pragma once

#include "services/application/CustomApplication.h"
#include "testsupport/TempDir.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// One application object per test process, made with a temporary home (the
// runtime folder and the settings lie there) and the offscreen platform.
// Qt messages are recorded so that tests can read what was reported.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        s_messages.clear();
        m_previousHandler = qInstallMessageHandler(&ApplicationFixture::record);
    }

    void TearDown() override
    {
        m_app.reset();
        qInstallMessageHandler(m_previousHandler);
    }

    System::CustomApplication& makeApp(System::CrashHandler* handler = nullptr)
    {
        static int argc = 1;
        static char name[] = "app_services_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<System::CustomApplication>(key(), argc, argv, handler);
        return *m_app;
    }

    // Runs the event loop until `done` holds or `limitMs` passed.
    static bool waitUntil(const std::function<bool()>& done, int limitMs = 2000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    }

    // Every message the application object signals, in order.
    QStringList& recordMessages(System::CustomApplication& app)
    {
        QObject::connect(&app, &System::CustomApplication::signalMessageAvailable,
            [this](const QString& message) { m_received << message; });
        return m_received;
    }

    static QString key() { return QStringLiteral("QuillpadTestKey"); }

    // The recorded messages of one type, in order.
    static QStringList messages(QtMsgType type)
    {
        QStringList texts;
        for (const auto& message : s_messages)
            if (message.first == type)
                texts << message.second;
        return texts;
    }

    testsupport::TempHome m_home;
    std::unique_ptr<System::CustomApplication> m_app;
    QStringList m_received;

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        s_messages.append({type, text});
    }

    QtMessageHandler m_previousHandler = nullptr;
    static inline QList<QPair<QtMsgType, QString>> s_messages;
};
