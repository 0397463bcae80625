#pragma once

namespace testsupport {

// The main of a test executable whose tests show windows: log4cplus quiet,
// a throw-away home (the user's settings, keyring and extension folders out
// of reach), an in-memory keyring, and a GUI application, offscreen when
// there is no display.
int guiTestMain(int argc, char** argv);

} // namespace testsupport
