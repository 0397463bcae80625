#include "shell/entry/ProgramEntry.h"

#include <log4cplus/initializer.h>

int main(int argc, char** argv)
{
    log4cplus::Initializer logging;
    return shell::runProgram(argc, argv);
}
