#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The hub delivers to receivers through the main thread's event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
