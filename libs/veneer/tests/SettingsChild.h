#pragma once

// The test binary doubles as a fresh process that reads the program's user
// settings and prints what it finds, so tests can show that values keep
// their types from one run to the next.
inline constexpr char kSettingsChildFlag[] = "--settings-child";

// Arguments: user folder, machine folder. Prints one line per user key that
// holds a value: key, tab, stored type name, tab, the typed accessor's
// result as text.
int runSettingsChild(int argc, char** argv);
