#include "beta/BetaFixture.h"

using Ui::BetaUserHelper;

namespace {

const QString kMachine = "4c4c4544-0042-3510-8052-b4c04f384d32";

class BetaUserHelperTest : public BetaFixture {
protected:
    std::unique_ptr<BetaUserHelper> helper(bool justEnabled)
    {
        auto client = std::make_unique<BetaUserHelper>(&window, justEnabled);
        client->setIdentity("QP-77 &x", kMachine);
        client->setLanguage("de_DE");
        return client;
    }
};

TEST_F(BetaUserHelperTest, AnsweredQuestionnaireLetsTheRotatedUsageLogsGoUpAndDeletesThem)
{
    answerCheck("Hello\nOK: Questionnaire was answered\n");
    server.setReply("/beta/logsubmit", {200, "thanks", {}, true, -1, -1});
    auto client = helper(false);
    client->checkQuestionnaire();
    ASSERT_TRUE(testsupport::eventually([&] { return client->checkDone(); }));
    EXPECT_TRUE(client->uploadAllowed());

    const auto checks = requestsTo("/beta/check?");
    ASSERT_EQ(checks.size(), 1);
    const QUrlQuery query = queryOf(checks.first());
    EXPECT_EQ(query.queryItemValue("pb", QUrl::FullyDecoded), QString("QP-77 &x"));
    EXPECT_EQ(query.queryItemValue("pc"), updater::SystemInfoHelper::machineIdentifier(kMachine));
    EXPECT_FALSE(QString::fromUtf8(checks.first().path).contains(kMachine));
    EXPECT_EQ(query.queryItemValue("sw", QUrl::FullyDecoded), QString("1.2.2(75)"));

    LOG_MEASUREMENT("Application", "Open file");
    writeFile("Utilization.log.7", "older records\n");
    client->sendUtilizationData();
    ASSERT_TRUE(testsupport::eventually([&] { return !requestsTo("/beta/logsubmit?").isEmpty(); }));
    ASSERT_TRUE(testsupport::eventually([&] { return !client->uploadRunning(); }));
    const testsupport::RecordedRequest upload = requestsTo("/beta/logsubmit?").first();
    EXPECT_EQ(upload.method, "POST");
    EXPECT_TRUE(upload.headers.value("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(upload.body.contains("form-data; name=\"Utilization.log.1\""));
    EXPECT_TRUE(upload.body.contains("Open file"));
    EXPECT_TRUE(upload.body.contains("older records"));
    // What went up is gone; the current log stays.
    EXPECT_EQ(usageLogs(), QStringList{"Utilization.log"});
}

TEST_F(BetaUserHelperTest, FailedUploadKeepsTheFilesForTheNextOne)
{
    answerCheck("OK: Questionnaire was answered");
    server.setReply("/beta/logsubmit", {500, "broken", {}, true, -1, -1});
    auto client = helper(false);
    client->checkQuestionnaire();
    ASSERT_TRUE(testsupport::eventually([&] { return client->checkDone(); }));
    writeFile("Utilization.log.3", "records\n");
    client->sendUtilizationData();
    ASSERT_TRUE(testsupport::eventually([&] { return !requestsTo("/beta/logsubmit?").isEmpty(); }));
    ASSERT_TRUE(testsupport::eventually([&] { return !client->uploadRunning(); }));
    EXPECT_TRUE(QFile::exists(logFile("Utilization.log.3")));
}

TEST_F(BetaUserHelperTest, NothingGoesUpBeforeTheQuestionnaireWasFoundAnswered)
{
    writeFile("Utilization.log.1", "records\n");
    auto client = helper(false);
    client->sendUtilizationData();
    EXPECT_TRUE(testsupport::keepsHolding([&] { return server.requests().isEmpty(); }));
    EXPECT_TRUE(QFile::exists(logFile("Utilization.log.1")));
}

TEST_F(BetaUserHelperTest, OptedOutDeletesTheUsageLogsAndSwitchesLoggingOff)
{
    answerCheck("OK: User has opted out");
    LOG_MEASUREMENT("Application", "Open file");
    writeFile("Utilization.log.2", "records\n");
    auto client = helper(false);
    client->checkQuestionnaire();
    ASSERT_TRUE(testsupport::eventually([&] { return client->checkDone(); }));
    EXPECT_FALSE(Logging::Secret::measurementEnabled);
    EXPECT_FALSE(pb_utilities::ConfigUi().betaUtilizationLogging());
    EXPECT_TRUE(usageLogs().isEmpty()) << usageLogs().join(' ').toStdString();
    EXPECT_FALSE(client->uploadAllowed());
    EXPECT_TRUE(opened.isEmpty());
}

struct PageCase {
    const char* name;
    QByteArray reply;
    bool justEnabled;
};

class BetaQuestionnairePage : public BetaUserHelperTest, public testing::WithParamInterface<PageCase> { };

TEST_P(BetaQuestionnairePage, OpensOnceTheWindowIsShownAndActive)
{
    answerCheck(GetParam().reply);
    auto client = helper(GetParam().justEnabled);
    client->checkQuestionnaire();
    ASSERT_TRUE(testsupport::eventually([&] { return requestsTo("/beta/check?").size() == 1; }));
    // While the window is hidden the page waits for it.
    EXPECT_TRUE(testsupport::keepsHolding([&] { return opened.isEmpty(); }));
    showWindow();
    ASSERT_TRUE(testsupport::eventually([&] { return opened.size() == 1; }));
    EXPECT_TRUE(client->questionnaireOpened());
    const QUrl page = opened.first();
    EXPECT_EQ(page.scheme(), "https");
    EXPECT_EQ(page.path(), "/beta/");
    EXPECT_EQ(QUrlQuery(page).queryItemValue("ln"), "de_DE");
    EXPECT_EQ(QUrlQuery(page).queryItemValue("pc"), updater::SystemInfoHelper::machineIdentifier(kMachine));
    // Only once in the life of the client.
    window.hide();
    showWindow();
    EXPECT_TRUE(testsupport::keepsHolding([&] { return opened.size() == 1; })) << opened.size();
}

INSTANTIATE_TEST_SUITE_P(Replies, BetaQuestionnairePage,
    testing::Values(PageCase{"notAnswered", "ERROR: Questionnaire not answered", false},
        PageCase{"bothMarkers", "OK: Questionnaire was answered ERROR: Questionnaire not answered", false},
        PageCase{"optedOutJustEnabled", "OK: User has opted out", true}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(BetaUserHelperTest, UnknownReplyIsCheckedAgainAfterTheInterval)
{
    answerCheck("Service temporarily confused");
    auto client = helper(false);
    client->checkQuestionnaire();
    ASSERT_TRUE(testsupport::eventually([&] { return requestsTo("/beta/check?").size() >= 2; }));
    EXPECT_FALSE(client->checkDone());
    answerCheck("OK: Questionnaire was answered");
    ASSERT_TRUE(testsupport::eventually([&] { return client->checkDone(); }));
    EXPECT_TRUE(client->uploadAllowed());
}

TEST_F(BetaUserHelperTest, ShowingTheWindowStartsACheck)
{
    answerCheck("OK: Questionnaire was answered");
    auto client = helper(false);
    // The first entry prepares the client; the server is not there yet.
    client->sendUtilizationData();
    EXPECT_TRUE(server.requests().isEmpty());
    showWindow();
    ASSERT_TRUE(testsupport::eventually([&] { return client->checkDone(); }));
}

TEST_F(BetaUserHelperTest, AServerThatIsNotHttpsIsNeverSpokenTo)
{
    updater::ConfigUpdaterMachine().set(updater::ConfigUpdaterMachine::betaServerUrlKey,
        QString("http://127.0.0.1:%1/beta/").arg(server.port()));
    answerCheck("OK: Questionnaire was answered");
    auto client = helper(false);
    client->checkQuestionnaire();
    EXPECT_TRUE(testsupport::keepsHolding([&] { return server.requests().isEmpty(); }));
    EXPECT_FALSE(client->checkDone());
}

} // namespace
