// A program that loses 4,000 bytes in a timer slot and quits: the leak check
// of the sanitizer build must report it, whatever its suppressions hold for
// the libraries the slot runs under.
#include <QCoreApplication>
#include <QTimer>

#include <cstring>

namespace {

// Kept where the optimiser cannot see it, then dropped: unreachable at exit.
char* volatile g_lost = nullptr;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTimer::singleShot(0, &application, [] {
        g_lost = new char[4000];
        std::memset(g_lost, 1, 4000);
        g_lost = nullptr;
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
