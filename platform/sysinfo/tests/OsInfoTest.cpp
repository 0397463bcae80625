/*
 * Checks how the distribution, kernel, machine and DMI texts are read, how a caption is formed
 * from them, and how an application's own UUID is derived from the machine id. Recorded files give
 * the exact values, while the quoting cases write a small os-release into a temporary root.
 * Malformed, absent or refused input is expected to give empty texts throughout.
 */
#include "Fixture.h"

#include "sysinfo/OsInfo.h"

#include "testsupport/TempDir.h"

#include <QRegularExpression>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

using namespace platform::sysinfo;

TEST(OsInfo, ReadsDistributionKernelAndMachine)
{
    const OsInfo os = readOsInfo(fixtureRoot("machine"));
    EXPECT_EQ(osCaption(os), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(os.osRelease.value("ID"), "debian");
    EXPECT_EQ(os.kernelName, "Linux");
    EXPECT_EQ(os.kernelRelease, "6.1.0-13-amd64");
    EXPECT_EQ(os.machine, "x86_64");
    EXPECT_EQ(os.hostName, "scanbench");
    EXPECT_EQ(os.machineId, "0123456789abcdef0123456789abcdef");
}

TEST(OsInfo, CaptionFallsBackToNameAndVersion)
{
    struct Case {
        QMap<QString, QString> release;
        QString caption;
    };
    // None of these has a PRETTY_NAME, so the caption is built from the name and the version.
    // Without a version no space is left at the end, and with neither the caption is empty.
    const Case cases[] = {
        {{{"NAME", "Example OS"}, {"VERSION_ID", "3.1"}}, "Example OS 3.1"},
        {{{"NAME", "Rolling"}}, "Rolling"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        OsInfo os;
        os.osRelease = c.release;
        EXPECT_EQ(osCaption(os), c.caption);
    }
}

TEST(OsInfo, OsReleaseValuesAreUnquotedNotEvaluated)
{
    struct Case {
        const char* line;
        const char* value;
    };
    // The file has shell syntax, but quotes and backslashes are the part that is undone: the
    // command substitutions must come out as plain text. A quote that is not closed loses its
    // opening mark and keeps the rest.
    const Case cases[] = {
        {"PRETTY_NAME=Plain", "Plain"},
        {"PRETTY_NAME=\"Double quoted\"", "Double quoted"},
        {"PRETTY_NAME='Single quoted'", "Single quoted"},
        {"PRETTY_NAME=\"Escaped \\\"Edition\\\" 1\"", "Escaped \"Edition\" 1"},
        {"PRETTY_NAME=\"$(reboot) `id`\"", "$(reboot) `id`"},
        {"PRETTY_NAME=\"unterminated", "unterminated"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir root;
        std::filesystem::create_directories(root / "etc");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before readOsInfo opens it.
        std::ofstream(root / "etc/os-release") << c.line << "\n";
        const OsInfo os = readOsInfo(SystemFiles(QString::fromStdString(root.path().string())));
        EXPECT_EQ(os.osRelease.value("PRETTY_NAME"), QString::fromUtf8(c.value)) << c.line;
    }
}

TEST(OsInfo, MalformedOrMissingFilesGiveEmptyTexts)
{
    const OsInfo odd = readOsInfo(fixtureRoot("odd"));
    EXPECT_TRUE(odd.kernelName.isEmpty());
    EXPECT_TRUE(odd.machineId.isEmpty()); // not 32 hexadecimal digits
    // No malformed line may leave an entry under an empty key.
    EXPECT_FALSE(odd.osRelease.contains(""));
    EXPECT_EQ(osCaption(odd), "unterminated");

    testsupport::TempDir empty;
    const OsInfo none = readOsInfo(SystemFiles(QString::fromStdString(empty.path().string())));
    EXPECT_TRUE(osCaption(none).isEmpty());
    EXPECT_TRUE(none.kernelRelease.isEmpty());
    EXPECT_TRUE(none.machine.isEmpty()); // not the running machine's
}

TEST(OsInfo, DmiFieldsStayInsideTheirFolder)
{
    const SystemFiles files = fixtureRoot("machine");
    EXPECT_EQ(dmiField(files, "sys_vendor"), "Example Systems");
    EXPECT_EQ(dmiField(files, "product_name"), "Workstation 7");
    EXPECT_TRUE(dmiField(files, "board_serial").isEmpty());
    // A name that climbs out of the folder must give an empty text, not the content of the file it
    // leads to.
    EXPECT_TRUE(dmiField(files, "../../../../etc/machine-id").isEmpty());
}

TEST(ApplicationMachineUuid, IsStablePerApplicationAndHidesTheMachineId)
{
    const QString id = "0123456789abcdef0123456789abcdef";
    const QString uuid = applicationMachineUuid(id, "Quillpad");
    // The shape of a version 4 UUID in capitals: the third group starts with 4, the fourth with 8,
    // 9, A or B.
    static const QRegularExpression shape(
        "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    EXPECT_TRUE(shape.match(uuid).hasMatch()) << uuid.toStdString();
    EXPECT_EQ(uuid, applicationMachineUuid(id, "Quillpad"));
    EXPECT_NE(uuid, applicationMachineUuid(id, "Other"));
    EXPECT_NE(uuid, applicationMachineUuid("fedcba9876543210fedcba9876543210", "Quillpad"));
    // The dashes and capitals have to go before the search: the id's first 12 digits would
    // otherwise appear as "01234567-89AB" and not be found.
    EXPECT_FALSE(QString(uuid).remove('-').toLower().contains(id.left(12)));
    // The last text has the right length but no hexadecimal digits, so a check of the length would
    // not be enough.
    for (const QString& bad : {QString(), QString("xyz"), QString(32, 'g')})
        EXPECT_TRUE(applicationMachineUuid(bad, "Quillpad").isEmpty()) << bad.toStdString();
}
