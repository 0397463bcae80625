#pragma once

// The Qt application of a test executable, made here and nowhere else in
// the tests. Header-only: the module's tests name the kind they need
// (QCoreApplication, QGuiApplication, QApplication) and link its Qt library.

#include "testsupport/Application.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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

namespace detail {
// The application runTests() made, which OwnApplication puts aside.
struct MainApplication {
    std::unique_ptr<QCoreApplication> application;
    std::function<void()> make;
};
inline MainApplication& mainApplication()
{
    static MainApplication instance;
    return instance;
}
} // namespace detail

// The main of a test executable: GoogleTest's flags, then an application of
// that kind for the whole run; `started`, when given, runs each time the
// application has been made (to name it, for instance).
//
//     int main(int argc, char** argv) { return testsupport::runTests<QApplication>(argc, argv); }
template <class Application> int runTests(int& argc, char** argv, const std::function<void()>& started = {})
{
    ::testing::InitGoogleTest(&argc, argv);
    detail::chooseOffscreenWithoutDisplay<Application>();
    detail::MainApplication& shared = detail::mainApplication();
    shared.make = [&argc, argv, started, &shared] {
        shared.application = std::make_unique<Application>(argc, argv);
        if (started)
            started();
    };
    shared.make();
    const int result = RUN_ALL_TESTS();
    shared.application.reset();
    shared.make = nullptr;
    return result;
}

// Puts the application of runTests() aside while it lives, for a test that
// makes an application of its own (the program's own class, or one with a
// command line of its own: Qt allows one at a time), and makes it again
// afterwards.
class OwnApplication {
public:
    OwnApplication() { detail::mainApplication().application.reset(); }
    ~OwnApplication()
    {
        detail::MainApplication& shared = detail::mainApplication();
        if (shared.make && !QCoreApplication::instance())
            shared.make();
    }
    OwnApplication(const OwnApplication&) = delete;
    OwnApplication& operator=(const OwnApplication&) = delete;
};

// An application of that kind whose command line is `arguments` (the
// program's name first), for the object's lifetime. Put the main's one
// aside first (OwnApplication).
template <class Application = QCoreApplication> class ApplicationWithArguments {
public:
    explicit ApplicationWithArguments(std::vector<std::string> arguments)
        : m_arguments(std::move(arguments))
    {
        for (std::string& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_arguments.size());
        detail::chooseOffscreenWithoutDisplay<Application>();
        m_application = std::make_unique<Application>(m_argc, m_argv.data());
    }
    ApplicationWithArguments(const ApplicationWithArguments&) = delete;
    ApplicationWithArguments& operator=(const ApplicationWithArguments&) = delete;

    Application& operator*() const { return *m_application; }
    Application* operator->() const { return m_application.get(); }
    Application* get() const { return m_application.get(); }
    // The command line as the application holds it, for the code under test
    // that reads it too.
    int& argc() { return m_argc; }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
    std::unique_ptr<Application> m_application;
};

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
