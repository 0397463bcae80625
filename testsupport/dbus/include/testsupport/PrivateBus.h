#pragma once

// A private D-Bus daemon for tests, with python3-dbusmock templates playing
// the system services on it (logind, bluez5, networkmanager, ...). Link
// `testsupport_dbus` (CMake) and:
//
//     class MyTest : public ::testing::Test {
//     protected:
//         void SetUp() override
//         {
//             if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
//                 GTEST_SKIP() << missing.toStdString();
//             ASSERT_TRUE(m_bus.start()) << m_bus.errorString().toStdString();
//             ASSERT_TRUE(m_bus.startTemplate("logind", "org.freedesktop.login1"))
//                 << m_bus.errorString().toStdString();
//         }
//         testsupport::PrivateBus m_bus;
//     };
//
// The code under test is given m_bus.connection() instead of the system bus.
// The mocks do not declare their signals: subscribe with
// QDBusConnection::connect, and read properties with
// org.freedesktop.DBus.Properties.Get. Scripting goes through the templates'
// org.freedesktop.DBus.Mock interface (callMock). Everything is stopped and
// removed when the object goes.

#include "testsupport/TempDir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace testsupport {

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when dbus-daemon, Debian's python3 and python3-dbusmock are all
    // installed; otherwise what is missing (the reason to skip the test).
    static QString missingTools();

    // Starts the daemon and connects to it; creates a QCoreApplication first
    // when the process has none (QtDBus needs one).
    bool start();

    // Starts python3-dbusmock's `templateName` on the bus (as its system bus)
    // and waits until it owns `service`. `parameters` are the template's
    // parameters (for example {"DaemonVersion": "5.66"} for bluez5).
    bool startTemplate(
        const QString& templateName, const QString& service, const QVariantMap& parameters = {});
    // Stops every template started on the bus, which stays up; a template
    // started afterwards begins from its first state.
    void stopTemplates();

    // The bus's address, for DBUS_SYSTEM_BUS_ADDRESS of a child process.
    QString address() const { return m_address; }
    // This process's connection to the bus.
    QDBusConnection connection() const { return m_connection; }
    QString errorString() const { return m_error; }

    // Calls `method` of a template's org.freedesktop.DBus.Mock interface on
    // `path` (AddSession, EmitSignal, UpdateProperties, AddAdapter, ...).
    QDBusMessage callMock(const QString& service, const QString& path, const QString& method,
        const QVariantList& arguments = {});
    // Emits `signal` (of `interface`, with D-Bus signature `signature`) from
    // `path` of the mock that owns `service`.
    QDBusMessage emitSignal(const QString& service, const QString& path, const QString& interface,
        const QString& signal, const QString& signature, const QVariantList& arguments = {});

private:
    bool fail(const QString& error);
    void stopProcess(QProcess& process);

    TempDir m_dir;
    QProcess m_daemon;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
    QString m_address;
    QString m_connectionName;
    QDBusConnection m_connection{QString()};
    QString m_error;
};

} // namespace testsupport
