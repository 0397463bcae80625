#pragma once

#include "elevation/ElevatedCommands.h"

#include <QSet>

namespace platform::elevation::detail {

// Longest wait for one command: long enough for a user to read the password
// dialog and type a password.
constexpr int kCommandTimeLimitMs = 5 * 60 * 1000;

// Runs the program with the arguments under the process-wide lock of the
// elevated commands and waits for it to end. Exit code 0 is Done, a code in
// `notAuthorised` NotAuthorised, anything else (and a program that does not
// start, crashes or outlasts the time limit) Failed.
ElevatedResult runCommand(
    const QString& program, const QStringList& arguments, const QSet<int>& notAuthorised);

} // namespace platform::elevation::detail
