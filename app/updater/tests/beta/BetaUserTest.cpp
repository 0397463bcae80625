#include "beta/BetaFixture.h"

#include "updater/BetaUser.h"

using Ui::BetaUser;

namespace {

class BetaUserTest : public BetaFixture {
protected:
    QByteArray currentLog() const { return read("Utilization.log"); }
};

TEST_F(BetaUserTest, StartupReportIsWrittenOnlyWhileTheUsageLogIsOn)
{
    {
        BetaUser beta(&window);
        ASSERT_TRUE(testsupport::eventually([&] { return currentLog().contains("AlwaysOnTop:"); }));
    }
    const QByteArray log = currentLog();
    for (const char* line : {"OS caption:", "OS version:", "OS language:", "Country (locale):",
             "Language (locale):", "Local time:", "Local time UTC:", "Version: 1.2.2 (75) [726f3c4c]",
             "Start up", "AlwaysOnTop: true"})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.toStdString();
    EXPECT_LT(log.indexOf("OS caption:"), log.indexOf("Start up"));

    Logging::Secret::shutdown();
    Logging::Secret::setMeasurementEnabled(false);
    BetaUser quiet(&window);
    EXPECT_TRUE(usageLogs().isEmpty());
}

TEST_F(BetaUserTest, EnablingWithoutAKnownScannerWritesTheReportAndSendsNothing)
{
    BetaUser beta(&window);
    Logging::Secret::shutdown();
    pb_utilities::ConfigUi().set(configUi::mouseID, QString("none"));
    answerCheck("OK: Questionnaire was answered");
    beta.enable(true);
    ASSERT_TRUE(testsupport::eventually([&] { return currentLog().contains("Re-enabled beta flag."); }));
    EXPECT_TRUE(currentLog().contains("Start up"));
    for (const QString id : {"", "0", "0000", "none"})
        beta.checkQuestionnaire(id);
    EXPECT_TRUE(testsupport::keepsHolding([&] { return server.requests().isEmpty(); }));
}

TEST_F(BetaUserTest, AKnownScannerStartsTheCheckAndTheUploadNeedsBothSwitches)
{
    answerCheck("OK: Questionnaire was answered");
    server.setReply("/beta/logsubmit", {200, "thanks", {}, true, -1, -1});
    BetaUser beta(&window);
    beta.checkQuestionnaire("QP0042");
    ASSERT_TRUE(testsupport::eventually([&] { return beta.helper() && beta.helper()->checkDone(); }));

    pb_utilities::ConfigUi().set(configUi::betaUtilizationLogging, false);
    beta.sendUtilizationData();
    EXPECT_TRUE(testsupport::keepsHolding([&] { return requestsTo("/beta/logsubmit").isEmpty(); }));

    pb_utilities::ConfigUi().set(configUi::betaUtilizationLogging, true);
    beta.sendUtilizationData();
    ASSERT_TRUE(testsupport::eventually([&] { return requestsTo("/beta/logsubmit").size() == 1; }));
}

TEST_F(BetaUserTest, WithTheBetaFeaturesOffNothingIsSent)
{
    pb_utilities::ConfigUi().set(configUi::betaAdvancedFeatures, false);
    answerCheck("OK: Questionnaire was answered");
    BetaUser beta(&window);
    EXPECT_TRUE(testsupport::eventually([&] { return currentLog().contains("Start up"); }));
    beta.checkQuestionnaire("QP0042");
    beta.sendUtilizationData();
    EXPECT_TRUE(testsupport::keepsHolding([&] { return server.requests().isEmpty(); }));
}

TEST_F(BetaUserTest, SwitchingOffDeletesTheLogsAndStopsEverythingUntilSwitchedOnAgain)
{
    answerCheck("OK: Questionnaire was answered");
    BetaUser beta(&window);
    writeFile("Utilization.log.1", "records\n");
    beta.enable(false);
    EXPECT_EQ(beta.helper(), nullptr);
    EXPECT_FALSE(Logging::Secret::measurementEnabled);
    EXPECT_TRUE(usageLogs().isEmpty());
    beta.checkQuestionnaire("QP0042");
    beta.sendUtilizationData();
    EXPECT_TRUE(testsupport::keepsHolding([&] { return server.requests().isEmpty(); }));

    pb_utilities::ConfigUi().set(configUi::mouseID, QString("QP0042"));
    beta.enable(true);
    ASSERT_NE(beta.helper(), nullptr);
    EXPECT_TRUE(Logging::Secret::measurementEnabled);
    ASSERT_TRUE(testsupport::eventually([&] { return beta.helper()->checkDone(); }));
    EXPECT_EQ(requestsTo("/beta/check?").size(), 1);
}

} // namespace
