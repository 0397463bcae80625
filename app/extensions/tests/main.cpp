#include "GuiTestMain.h"

// The manager dialog is a window; each test points the all-users root at a
// folder of its own.
int main(int argc, char** argv)
{
    return testsupport::guiTestMain(argc, argv);
}
