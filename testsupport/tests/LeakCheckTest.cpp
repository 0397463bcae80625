#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

// The leak check's suppressions name what the libraries below us hold on
// purpose; a leak of ours reached through a Qt slot, timer or thread must
// still be reported.
TEST(LeakCheck, ALeakInATimerSlotIsReportedWithTheProjectsSuppressions)
{
#ifndef QP_LEAK_PROBE
    GTEST_SKIP() << "the leak check runs in the address-sanitizer build";
#else
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" QP_SOURCE_DIR "/scripts/sanitizer/lsan.supp:print_suppressions=0"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QP_LEAK_PROBE), QStringList());
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString report = QString::fromLocal8Bit(probe.readAllStandardError());
    EXPECT_NE(probe.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("4000 byte(s) in 1 object(s) allocated")))
        << report.toStdString();
#endif
}
