#pragma once

// The Qt application of a test executable, made here and nowhere else in
// the tests. Header-only: the module's tests name the kind they need
// (QCoreApplication, QGuiApplication, QApplication) and link its Qt library.

#include "testsupport/Application.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <type_traits>

namespace testsupport {

namespace detail {
// A GUI application without a display (listing the tests at build time)
// runs on the offscreen platform; a platform chosen already stays.
template <class Application> void chooseOffscreenWithoutDisplay()
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (!std::getenv("DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
}
} // namespace detail

// Runs `body` with an application of that kind made from the main's
// arguments, and returns what it returns. For mains that run something
// other than the tests (a child process mode).
template <class Application> int withApplication(int& argc, char** argv, const std::function<int()>& body)
{
    detail::chooseOffscreenWithoutDisplay<Application>();
    Application application(argc, argv);
    return body();
}

// The main of a test executable: GoogleTest's flags, then an application of
// that kind for the whole run; `started`, when given, runs once the
// application exists (to name it, for instance).
//
//     int main(int argc, char** argv) { return testsupport::runTests<QApplication>(argc, argv); }
template <class Application> int runTests(int& argc, char** argv, const std::function<void()>& started = {})
{
    ::testing::InitGoogleTest(&argc, argv);
    return withApplication<Application>(argc, argv, [&] {
        if (started)
            started();
        return RUN_ALL_TESTS();
    });
}

// The process's application for tests whose executable has no main of its
// own: the one running when it is of that kind, else one made now and kept
// for the rest of the process (Qt wants one per process; destroyed by the
// exit handlers, the offscreen platform would let go of its objects
// unfreed). Null when an application of another kind runs already. With
// `offscreen` it is made on the offscreen platform even with a display.
template <class Application> Application* application(bool offscreen = false)
{
    if (QCoreApplication* running = QCoreApplication::instance())
        return qobject_cast<Application*>(running);
    if (offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    detail::chooseOffscreenWithoutDisplay<Application>();
    static int argc = 1;
    static char* argv[] = {programName(), nullptr};
    static Application* made = new Application(argc, argv);
    return made;
}

} // namespace testsupport
