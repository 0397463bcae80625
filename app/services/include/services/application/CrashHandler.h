#pragma once

#include <QString>

#include <memory>

namespace System {

// What the program can do when it fails: write a dump of the running
// process and let the user send feedback. The program entry installs one
// handler before it creates the application object and keeps it until the
// process ends unless the program quit normally.
class CrashHandlerAbstract {
public:
    virtual ~CrashHandlerAbstract() = default;

    // Prepares the handler; called once after the path registry was
    // re-initialised.
    virtual void initialize() = 0;
    virtual void sendFeedback(bool alwaysOnTop) = 0;
    // Writes a dump of the running process; true on success.
    virtual bool writeMinidump() = 0;
};

using CrashHandler = CrashHandlerAbstract;

// The handler of this system: it writes nothing and says it succeeded.
class CrashHandlerDummy : public CrashHandlerAbstract {
public:
    CrashHandlerDummy();

    void initialize() override { }
    void sendFeedback(bool) override { }
    bool writeMinidump() override { return true; }
};

} // namespace System

// The program entry's owner of the installed handler.
class CrashHandlerHolder {
public:
    // Replaces the held handler (if any) by a new one that would write its
    // dumps into `dumpFolder`.
    static void install(CrashHandlerHolder& holder, const QString& dumpFolder);
    static void reset(CrashHandlerHolder& holder);

    System::CrashHandler* get() const { return m_handler.get(); }

private:
    std::unique_ptr<System::CrashHandler> m_handler;
};
