#pragma once

#include "services/application/CustomApplication.h"
#include "testsupport/Eventually.h"
#include "testsupport/QtMessages.h"
#include "testsupport/TempDir.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <chrono>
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
        s_messages = std::make_unique<testsupport::QtMessages>();
    }

    void TearDown() override
    {
        m_app.reset();
        s_messages.reset();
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
        return testsupport::eventually(done, std::chrono::milliseconds(limitMs));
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
    static QStringList messages(QtMsgType type) { return s_messages->messages(type); }

    testsupport::TempHome m_home;
    std::unique_ptr<System::CustomApplication> m_app;
    QStringList m_received;

private:
    static inline std::unique_ptr<testsupport::QtMessages> s_messages;
};
