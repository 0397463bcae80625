// Damaged settings files never stop a scan: scan-page keeps them aside,
// says so as the program does, and scans with the defaults.
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <random>

namespace {

// Random bytes that no settings reader takes for a store.
QByteArray noise(unsigned seed)
{
    QByteArray bytes(3000, '\0');
    // The generator's sequence is fixed by the standard for a given seed, so calling this again
    // with the same seed rebuilds the same 3000 bytes, and the test needs no copy to compare with.
    std::mt19937 random(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(ScanPageSettingsTest, DamagedSettingsAndDeviceProfileAreKeptAsideAndTheScanGoesOn)
{
    testsupport::TempHome home;
    testsupport::TempDir dir;
    // Read only after the temporary home exists; the program started below inherits the same
    // environment and so looks in the same folder.
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmor");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The engine writes the scanner's profile; the program its settings.
    const QStringList stores{
        QStringLiteral("Quillpad.Profiles.EProduct_KORA_WIRELESS"), QStringLiteral("Quillpad.Settings")};
    for (int i = 0; i < stores.size(); ++i) {
        QFile file(folder + QLatin1Char('/') + stores[i] + QStringLiteral(".tconf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Seeds 1 and 2 give the two stores different bytes, so a mix-up between them would show.
        // The file closes at the end of each pass, which flushes it before the program starts.
        file.write(noise(unsigned(i + 1)));
    }

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QP_SCAN_PAGE_PROGRAM),
        QStringList{QStringLiteral("--simulate"), QStringLiteral("--seconds"), QStringLiteral("2"),
            QStringLiteral("--timeout"), QStringLiteral("60"), QStringLiteral("--engine-folder"),
            QString::fromStdString((dir / "engine").string()), QStringLiteral("--out"),
            QString::fromStdString((dir / "page.png").string())});
    ASSERT_TRUE(program.waitForFinished(300000));
    // Reading empties the process's buffer, so the text is held here for the checks and failure
    // messages that follow.
    const QString output = QString::fromUtf8(program.readAll());
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Your settings could not be read"))) << output.toStdString();
    for (int i = 0; i < stores.size(); ++i) {
        SCOPED_TRACE(stores[i].toStdString());
        const QFileInfoList kept
            = QDir(folder).entryInfoList({stores[i] + QStringLiteral(".tconf.damaged-*")});
        // Must stop the test here: front() below needs an entry, and a second copy of one store is
        // a failure too.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(output.contains(kept.front().fileName())) << output.toStdString();
        QFile file(kept.front().filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), noise(unsigned(i + 1))) << "the user keeps the file as it was";
    }
}

} // namespace
