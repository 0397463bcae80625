#pragma once

class QCoreApplication;

namespace testsupport {

// The process's Qt application: the one already running, else a
// QCoreApplication made now and kept for the rest of the process, as Qt
// wants one per process.
QCoreApplication& coreApplication();

// The running test program's file name, as argv[0] of an application made
// for the tests (Qt keeps the pointer: it lives as long as the process).
char* programName();

} // namespace testsupport
