/*
 * Tests how running copies of a program are counted from a process folder and how the counts
 * decide whether another copy is running. ProcessFolder writes a small imitation of /proc into a
 * temporary folder, whose root is passed to the counting function together with a user id, so real
 * processes don't affect the result. The decision is tested apart from that, on bare numbers.
 */
#include "services/workspace/RunningApplications.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace mac;

namespace {

// A process folder as /proc lays it out: one numbered folder per process
// with its program name and status.
class ProcessFolder {
public:
    // In the Uid line only the first two numbers, the real and effective ids, carry uid; the other
    // two are 0, so a reader that takes the wrong column finds no match for user 1000.
    void add(int pid, const QByteArray& name, unsigned uid)
    {
        const QString folder = root() + QLatin1Char('/') + QString::number(pid);
        QDir().mkpath(folder);
        // The kernel ends comm with a newline too, so the reader has to drop it before comparing
        // names.
        write(folder + QStringLiteral("/comm"), name + '\n');
        write(folder + QStringLiteral("/status"),
            "Name:\t" + name + "\nUmask:\t0022\nUid:\t" + QByteArray::number(uid) + "\t"
                + QByteArray::number(uid) + "\t0\t0\n");
    }
    QString root() const { return QString::fromStdString(m_dir.path().string()); }

private:
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this function,
    // not the test.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    testsupport::TempDir m_dir;
};

} // namespace

TEST(RunningApplications, CountsOnlyTheUsersCopiesOfEachProgram)
{
    ProcessFolder proc;
    proc.add(100, "quillpad", 1000);
    proc.add(101, "quillpad", 1000);
    proc.add(102, "quillpad", 1001); // another user's copy
    proc.add(103, "quillpad_dev", 1000);
    proc.add(104, "quillpadx", 1000);
    // /proc also holds entries that aren't process numbers; this one has no comm or status and
    // must not disturb the count.
    QDir().mkpath(proc.root() + QStringLiteral("/self"));

    // Processes 100 and 101 count. 102 has another user id, and 103 and 104 merely begin with the
    // same name, so names must match as a whole.
    EXPECT_EQ(countRunningApplications(QLatin1String(kProductIdentifier), proc.root(), 1000), 2);
    EXPECT_EQ(countRunningApplications(QLatin1String(kDevelopmentIdentifier), proc.root(), 1000), 1);
    EXPECT_EQ(countRunningApplications(QLatin1String(kLegacyIdentifier), proc.root(), 1000), 0);
    EXPECT_EQ(countRunningApplications(QStringLiteral("com.Other.App"), proc.root(), 1000), 0);
}

TEST(RunningApplications, TheCallerCountsItselfAsOneCopy)
{
    // The three counts act as a sum that includes the caller: 1 + 0 + 0 is the caller alone, while
    // 1 + 1 + 0 means a second copy, whichever kind it is.
    const struct {
        int product, development, legacy;
        bool running;
    } cases[] = {
        {1, 0, 0, false},
        {2, 0, 0, true},
        {1, 1, 0, true},
        {1, 0, 1, true},
        {0, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAnotherCopyRunning(c.product, c.development, c.legacy), c.running)
            << c.product << c.development << c.legacy;
}
