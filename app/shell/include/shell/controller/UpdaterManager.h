#pragma once

#include <QObject>
#include <QString>

namespace shell {

// The updater as the controller meets it. The updater asks for its message
// or its dialog to be shown, for the edit view to close before its dialog
// opens and for a scan to end when the user presses Escape; the controller
// delays what would interrupt a scan or an edit and tells the updater
// whether a scan runs and which scanner has just been set up. The updater
// module implements it; the controller makes all of these connections.
class UpdaterManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The updater's dialog, handed to the window manager to show.
    virtual QObject* dialog() = 0;

signals:
    void showMessage(const QString& message);
    void showDialog();
    void openingDialog();
    void escapeKeyPressed();

public slots:
    virtual void setScanMode(bool inScan) = 0;
    // The vendor name of a scanner that has just been set up.
    virtual void fakeUpdate(const QString& vendor) = 0;
};

} // namespace shell
