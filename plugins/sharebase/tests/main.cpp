#include "GuiTestMain.h"

// The share windows are windows: the tests of every share service run in a
// GUI application with a throw-away home and keyring.
int main(int argc, char** argv)
{
    return testsupport::guiTestMain(argc, argv);
}
