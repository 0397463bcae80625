#pragma once

// The test process's application object. main() makes it; a test that
// builds an application object of its own (the program's, or one with a
// command line of its own) puts the shared one aside for its lifetime:
//
//     class StartupSequence : public ::testing::Test {
//         shelltest::OwnApplication m_own; // first member
//         ...
namespace shelltest {

void makeSharedApplication(int& argc, char** argv);
void dropSharedApplication();

class OwnApplication {
public:
    OwnApplication();
    ~OwnApplication();
    OwnApplication(const OwnApplication&) = delete;
    OwnApplication& operator=(const OwnApplication&) = delete;
};

} // namespace shelltest
