#pragma once

#include "shell/controller/ControllerViews.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ScanManager;

namespace shell {

// The scanner's and the views' error codes: the interface is given back
// (cursors, an open edit view cancelled) and the error's text is kept for
// the main window. Main thread only.
class ScannerErrors : public QObject {
    Q_OBJECT
public:
    // `viewer` is the controller's viewer, null while there is none;
    // `title` gives the skin's product name for the texts.
    ScannerErrors(const std::unique_ptr<Viewer>& viewer, ScanManager& store, std::function<QString()> title,
        QObject* parent = nullptr);

    void handle(int errorCode);
    const QString& lastMessage() const { return m_lastMessage; }

private:
    const std::unique_ptr<Viewer>& m_viewer;
    ScanManager& m_store;
    std::function<QString()> m_title;
    QString m_lastMessage;
    bool m_cancellingEdit = false;
};

} // namespace shell
