/*
 * Keeps the test process's QApplication in one static slot together with the argc and argv it was
 * made from, so that OwnApplication can destroy it and later build it again from the same
 * arguments.
 */
#include "support/SharedApplication.h"

#include <QApplication>

#include <memory>

namespace shelltest {

namespace {

struct Shared {
    int* argc = nullptr;
    char** argv = nullptr;
    std::unique_ptr<QApplication> application;
};

Shared& shared()
{
    static Shared instance;
    return instance;
}

} // namespace

void makeSharedApplication(int& argc, char** argv)
{
    shared().argc = &argc;
    shared().argv = argv;
    shared().application = std::make_unique<QApplication>(argc, argv);
}

void dropSharedApplication()
{
    shared().application.reset();
}

OwnApplication::OwnApplication()
{
    dropSharedApplication();
}

OwnApplication::~OwnApplication()
{
    // Nothing is rebuilt if makeSharedApplication never ran (argc is null) or another application
    // object still exists, since Qt allows one at a time.
    if (shared().argc && !QCoreApplication::instance())
        makeSharedApplication(*shared().argc, shared().argv);
}

} // namespace shelltest
