#include "updater/DummyWorkers.h"

#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace updater;
using testsupport::eventually;

TEST(DummyWorkers, CyclingRequesterAnswersNoUpdateErrorThenAnOffer)
{
    DummyRequester requester(0);
    requester.setDelay(0);
    QSignalSpy none(&requester, &AbstractRequester::noNewUpdate);
    QSignalSpy errors(&requester, &AbstractRequester::error);
    QSignalSpy offers(&requester, &AbstractRequester::newUpdate);
    UpdateInfo request;
    request.setServerUrl("kept");
    for (int i = 0; i < 4; ++i)
        requester.checkForUpdate(request, false);
    EXPECT_EQ(none.count(), 2);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), "my favouriteError");
    ASSERT_EQ(offers.count(), 1);
    const auto offered = offers[0][0].value<UpdateInfo>();
    EXPECT_EQ(offered.serverUrl(), "kept");
    ASSERT_EQ(offered.newUpdate().size(), 1);
    EXPECT_EQ(offered.newUpdate()[0].name(), "Dummy Component");
    EXPECT_EQ(offered.newUpdate()[0].size(), 53506768);
    EXPECT_TRUE(offered.newUpdate()[0].restartRequired());

    DummyRequester silent(5);
    silent.setDelay(0);
    QSignalSpy anything(&silent, &AbstractRequester::noNewUpdate);
    silent.checkForUpdate(request, false);
    EXPECT_EQ(anything.count(), 0);
}

TEST(DummyWorkers, DownloadCountsToAHundredAndACancelKeepsTheCount)
{
    DummyDownloader::s_step = 0;
    DummyDownloader downloader;
    downloader.setInterval(1);
    std::vector<int> values;
    QObject::connect(&downloader, &AbstractDownloader::progress, [&](int v) { values.push_back(v); });
    QSignalSpy finished(&downloader, &AbstractDownloader::downloadsFinished);
    UpdateInfo info;
    info.setServerUrl("given");
    downloader.startDownloads(info);
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_EQ(values.size(), 50u);
    EXPECT_EQ(values.front(), 2);
    EXPECT_EQ(values.back(), 100);
    EXPECT_EQ(finished[0][0].value<UpdateInfo>().serverUrl(), "given");

    values.clear();
    downloader.startDownloads(info);
    ASSERT_TRUE(eventually([&] { return !values.empty() && values.back() >= 40; }));
    QSignalSpy errors(&downloader, &AbstractDownloader::error);
    downloader.cancelDownloads();
    EXPECT_EQ(errors[0][0].toString(), "Download canceled");
    const int reached = values.back();
    values.clear();
    downloader.startDownloads(info);
    ASSERT_TRUE(eventually([&] { return !values.empty(); }));
    EXPECT_EQ(values.front(), reached + 2);
}
