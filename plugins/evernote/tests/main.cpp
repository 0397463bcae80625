/*
 * Passes the command line to the shared test main and returns its result.
 */
#include "HandOffTestMain.h"

int main(int argc, char** argv)
{
    return handOffTestMain(argc, argv);
}
