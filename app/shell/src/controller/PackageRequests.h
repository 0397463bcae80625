#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace shell {

// Messages of a later start and files the desktop hands over: each passes
// the start-up's one check before it shows the main window or asks for a
// package to be installed; what the check refuses is logged and dropped.
// Main thread only.
class PackageRequests : public QObject {
    Q_OBJECT
public:
    // `mainWidget`, shown on a later start's request, may be null.
    explicit PackageRequests(QWidget* mainWidget, QObject* parent = nullptr);

    void messageAvailable(const QString& message);
    void fileOpen(const QString& path);

signals:
    void installXpak(const QString& path);
    void installXskn(const QString& path);

private:
    QWidget* m_mainWidget;
};

} // namespace shell
