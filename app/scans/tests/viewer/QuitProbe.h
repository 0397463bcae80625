#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Whether `action`, run outside any event loop, asked the application to quit
// (QCoreApplication::exit). A quit request leaves the thread's "quit now"
// mark set, so a fresh event loop ends at once with -1; the application's
// own exec() clears the mark again, so later tests see a clean application.
inline bool asksTheApplicationToQuit(const std::function<void()>& action)
{
    action();
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    const bool quitRequested = probe.exec() == -1;
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return quitRequested;
}
