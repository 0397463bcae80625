#pragma once

#include "shell/startup/StartupParts.h"

namespace shell {

// The application key: names the single-instance lock and the local server.
extern const char* const kApplicationKey;

// The whole life of the program: the single-instance guard (a later start
// forwards its request and ends with 0), the application's identity, the
// removal of the previous session's logs, log4cplus and the routing of Qt
// messages, the crash handler, the application object and its start-up, the
// event loop, and the teardown in reverse. Returns the exit code.
int runProgram(int argc, char** argv, StartupParts parts = StartupParts::defaults());

} // namespace shell
