#pragma once

#include <QObject>

// The extension host's two components that live in the controller. The host
// derives its own from these and gives them to the controller; without a
// host the plain ones stand in, and no extension asks for anything.
namespace shell {

// Host side of the actions extensions request.
class ExtActionComponent : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // An extension asks for the last scan to be dropped.
    void cleanImage();
};

// Host end of the single-swipe registrations of extensions; the controller
// keeps it and hands it to the main window for the settings dialog.
class SingleSwipeComponent : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace shell
