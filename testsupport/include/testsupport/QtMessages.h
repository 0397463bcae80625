#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace testsupport {

// The one recorder of Qt messages (qDebug, qInfo, qWarning, qCritical) in
// the tests: it keeps every message of the process while it lives, from any
// thread. Recorders nest: the newest records, and the one before records
// again once it is gone.
//
//     testsupport::QtMessages messages;
//     codeUnderTest();
//     EXPECT_EQ(messages.debugs().count("Update label with fixed size."), 1);
class QtMessages {
public:
    // What else happens to a message besides being recorded.
    enum class PassOn {
        Nothing,
        // Info, warning and critical messages also reach the handler
        // installed before, so they stay in the test's output.
        AllButDebug,
    };

    struct Message {
        QtMsgType type;
        QString text;
    };

    explicit QtMessages(PassOn passOn = PassOn::Nothing);
    ~QtMessages();
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    std::vector<Message> all() const;
    // Every text, in the order written.
    QStringList messages() const;
    QStringList messages(QtMsgType type) const;
    QStringList debugs() const { return messages(QtDebugMsg); }
    QStringList warnings() const { return messages(QtWarningMsg); }
    // Whether some message contains `fragment`.
    bool contains(const QString& fragment) const;
    void clear();

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text);

    const PassOn m_passOn;
    QtMessageHandler m_previous = nullptr;
    QtMessages* m_outer = nullptr;
    mutable std::mutex m_lock;
    std::vector<Message> m_messages;
};

// Installs a handler of the code under test (the program's own) for the
// object's lifetime, and the one before again afterwards.
class InstalledMessageHandler {
public:
    explicit InstalledMessageHandler(QtMessageHandler handler)
        : m_previous(qInstallMessageHandler(handler))
    {
    }
    ~InstalledMessageHandler() { qInstallMessageHandler(m_previous); }
    InstalledMessageHandler(const InstalledMessageHandler&) = delete;
    InstalledMessageHandler& operator=(const InstalledMessageHandler&) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace testsupport
