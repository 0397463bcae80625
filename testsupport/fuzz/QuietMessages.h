#pragma once

// Qt's warnings unprinted while an entry reads one input: a refused input
// logs through qDebug() or qWarning(), and a fuzzer printing a line for
// each would spend its time on the terminal. Header only, like FuzzCorpus.h.

#include <QtGlobal>

namespace qpfuzz {

class QuietMessages {
public:
    QuietMessages()
        : m_previous(qInstallMessageHandler(&QuietMessages::drop))
    {
    }
    ~QuietMessages() { qInstallMessageHandler(m_previous); }
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

private:
    static void drop(QtMsgType, const QMessageLogContext&, const QString&) { }
    QtMessageHandler m_previous;
};

} // namespace qpfuzz
