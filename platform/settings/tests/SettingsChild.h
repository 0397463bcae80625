#pragma once

#include <QString>
#include <QVariant>

// The test binary doubles as a fresh process that reads a store and prints
// what it finds, so tests can show that types survive a process boundary.
inline constexpr char kSettingsChildFlag[] = "--settings-child";

// Arguments: system folder, organisation, application. Prints one line per
// key of the user-scope store: key, tab, type name, tab, describeValue().
int runSettingsChild(int argc, char** argv);

// A text form that tells apart the values the tests store (lists are joined
// with '|' inside brackets, byte arrays are hex).
QString describeValue(const QVariant& value);
