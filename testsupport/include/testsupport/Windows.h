#pragma once

// Header-only, for the tests of modules that link Qt Widgets: waiting for a
// window as eventually() waits for anything else.

#include "testsupport/Eventually.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace testsupport {

// Whether the window is mapped on the screen within `limit`.
inline bool windowExposed(QWindow* window, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    return window != nullptr && eventually([&] { return window->isExposed(); }, limit);
}

namespace detail {
// Whether `holds` comes true of the widget's native window within `limit`.
// The window is looked up at every poll, since a widget may make it anew.
template <class Predicate>
bool widgetWindowHolds(QWidget* widget, Predicate holds, std::chrono::milliseconds limit)
{
    const auto handle = [widget] { return widget->window()->windowHandle(); };
    return handle() != nullptr
        && eventually(
            [&] {
                QWindow* window = handle();
                return window != nullptr && holds(*window);
            },
            limit);
}
} // namespace detail

// Whether the widget's window is mapped on the screen within `limit`.
inline bool windowExposed(QWidget* widget, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    return detail::widgetWindowHolds(
        widget, [](const QWindow& window) { return window.isExposed(); }, limit);
}

namespace detail {
// The offscreen and minimal platforms never activate a window: there the
// wait is for the window to be exposed.
inline bool activatesWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
} // namespace detail

// Whether the window is the active one (it has the keyboard focus) within
// `limit`.
inline bool windowActive(QWindow* window, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    if (!detail::activatesWindows())
        return windowExposed(window, limit);
    return window != nullptr && eventually([&] { return window->isActive(); }, limit);
}

inline bool windowActive(QWidget* widget, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    if (!detail::activatesWindows())
        return windowExposed(widget, limit);
    return detail::widgetWindowHolds(
        widget, [](const QWindow& window) { return window.isActive(); }, limit);
}

} // namespace testsupport
