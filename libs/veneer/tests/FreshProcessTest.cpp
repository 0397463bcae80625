/*
 * Writes settings through ConfigUi in this process, then starts the same test binary again with
 * the child flag and compares the lines it prints. The child receives the fixture's user and
 * machine folders as arguments, so the values and types it reports come from the stores there and
 * not from this process's memory.
 */
#include "SettingsChild.h"
#include "SettingsFixture.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QPoint>
#include <QProcess>

namespace {
class FreshProcessTest : public SettingsFixture { };
} // namespace

TEST_F(FreshProcessTest, ValuesWrittenInOneRunKeepTheirTypesInTheNext)
{
    {
        // This object is destroyed at the end of the block, before the child starts to read the
        // same stores.
        pb_utilities::ConfigUi settings;
        settings.set(configUi::jpegQuality, 55);
        settings.set(configUi::alwaysOnTop, false);
        settings.set(configUi::renderingDelayFactorToDisableAlpha, 1.5f);
        settings.set(configUi::language, QStringLiteral("de_DE"));
        settings.set(configUi::windowPosition, QPoint(120, -8));
        settings.set(configUi::ocrLanguages, QString());
        settings.set(configUi::scanResolution, 2);
    }

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
        {QString::fromLatin1(kSettingsChildFlag), userFolder(), machineFolder()});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    const QStringList lines
        = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The lines follow the key table in runSettingsChild. The null string set for ocrLanguages
    // still counts as a stored value, so its line is present with nothing after the second tab.
    EXPECT_EQ(lines,
        (QStringList{
            "jpegQuality\tint\t55",
            "alwaysOnTop\tbool\tfalse",
            "renderingDelayFactorToDisableAlpha\tfloat\t1.5",
            "language\tQString\tde_DE",
            "windowPosition\tQPoint\t120,-8",
            "ocrLanguages\tQString\t",
            "scanResolution\tint\t2",
        }));
}
