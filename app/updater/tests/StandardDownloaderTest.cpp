/*
 * Drives one StandardDownloader against the fixture's server and checks the signals it emits, the
 * files it leaves in the folder and the requests the server recorded. Most tests describe
 * components with offer, may replace the server's reply for the same path, and pass the list to
 * download, which starts a run and waits for its end. Unfinished data lies under the target name
 * plus .part, and the resume tests run twice in one folder so that the second run finds what the
 * first left. The pause and cancel tests call startDownloads themselves because they have to act
 * in mid-run. The last test covers formatByteUnits alone.
 */
#include "support/UpdateServerFixture.h"

#include "updater/StandardDownloader.h"

#include "testsupport/Eventually.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace updater;

namespace {

class DownloaderTest : public UpdateServerFixture {
protected:
    // One run as its signals told it. info is filled only if finished is true; error holds the
    // text of the first error signal and errors the number of them, so a test can insist on
    // exactly one.
    struct Run {
        bool finished = false;
        QString error;
        UpdateInfo info;
        int errors = 0;
    };

    // Blocks until the run has ended. The spies are connected before startDownloads, so an error
    // emitted during that call is counted too. The downloader and the folder outlive the call,
    // which is why a second download in the same test can resume or reuse files.
    Run download(const ComponentInfoList& components)
    {
        UpdateInfo info;
        info.setNewUpdate(components);
        info.setDownloadDir(folder());
        // A marker that a test reads back from the finished run, to see that fields other than the
        // component list pass through.
        info.setServerUrl("kept");
        QSignalSpy finished(&downloader, &AbstractDownloader::downloadsFinished);
        QSignalSpy errors(&downloader, &AbstractDownloader::error);
        downloader.startDownloads(info);
        EXPECT_TRUE(testsupport::eventually([&] { return finished.count() + errors.count() > 0; }));
        // Nothing else ends the same run afterwards.
        EXPECT_TRUE(testsupport::keepsHolding([&] { return finished.count() + errors.count() == 1; }));
        Run run;
        run.finished = finished.count() == 1;
        // Only a finished run has a first entry to read; indexing an empty spy would be out of
        // range.
        if (run.finished)
            run.info = finished[0][0].value<UpdateInfo>();
        if (errors.count())
            run.error = errors[0][0].toString();
        run.errors = errors.count();
        return run;
    }

    // Empty when the newest request carried no range header. At least one request must have been
    // recorded, since last() has no answer for an empty list.
    QByteArray rangeOfLastRequest() const { return server.requests().last().headers.value("range"); }

    StandardDownloader downloader;
};

} // namespace

TEST_F(DownloaderTest, DownloadsIntoTheFolderAndMarksComponentsVerified)
{
    const QByteArray a = content(70000, 'a');
    const QByteArray b = content(1000, 'k');
    // The second name is given percent-encoded and must reach the disk decoded: second%20one.xskn
    // becomes "second one.xskn".
    const Run run = download({offer("first.xpak", a), offer("second%20one.xskn", b)});
    ASSERT_TRUE(run.finished) << run.error.toStdString();
    ASSERT_EQ(run.info.newUpdate().size(), 2);
    EXPECT_EQ(run.info.serverUrl(), "kept");
    EXPECT_TRUE(run.info.newUpdate()[0].verified());
    EXPECT_EQ(QFileInfo(run.info.newUpdate()[1].path()).fileName(), "second one.xskn");
    EXPECT_EQ(read("first.xpak"), a);
    EXPECT_EQ(read("second one.xskn"), b);
    EXPECT_FALSE(QFileInfo::exists(file("first.xpak.part")));
    // Nothing lay in the folder beforehand, so the whole file has to be asked for.
    EXPECT_TRUE(rangeOfLastRequest().isEmpty());
}

TEST_F(DownloaderTest, PresentFilesWithTheRightDigestAreNotFetchedAgain)
{
    const ComponentInfo c = offer("present.xpak", content(5000));
    ASSERT_TRUE(download({c}).finished);
    // An unchanged count after the second run proves that the file on disk was accepted without
    // asking the server.
    const int requests = server.requests().size();
    const Run again = download({c});
    ASSERT_TRUE(again.finished);
    EXPECT_EQ(server.requests().size(), requests);
    EXPECT_TRUE(again.info.newUpdate()[0].verified());
    EXPECT_EQ(again.info.newUpdate()[0].path(), folder() + "/present.xpak");
}

TEST_F(DownloaderTest, CutDownloadResumesWithARangeRequest)
{
    const QByteArray bytes = content(50000);
    // The fourth value of a reply tells whether the server honours ranges; the last two are byte
    // counts after which it cuts the connection or stalls, with -1 for neither. Here the
    // connection breaks after 20000 of 50000 bytes.
    const ComponentInfo c = offer("resumed.xpak", bytes, {200, {}, {}, true, 20000, -1});
    const Run first = download({c});
    EXPECT_TRUE(first.error.startsWith("Failed to download file. Network error: "))
        << first.error.toStdString();
    EXPECT_EQ(read("resumed.xpak.part"), bytes.left(20000));

    // The same path now delivers everything. With 20000 bytes in the part, the second run asks
    // from offset 20000 and adds the other 30000; comparing with the full content shows that
    // nothing is lost or doubled at the seam.
    server.setReply("/files/resumed.xpak", {200, bytes, {}, true, -1, -1});
    const Run second = download({c});
    ASSERT_TRUE(second.finished) << second.error.toStdString();
    EXPECT_EQ(rangeOfLastRequest(), "bytes=20000-");
    EXPECT_EQ(read("resumed.xpak"), bytes);
}

TEST_F(DownloaderTest, ServerIgnoringTheRangeGivesACorruptedFileThatIsDeleted)
{
    const QByteArray bytes = content(50000);
    const ComponentInfo c = offer("ignored.xpak", bytes, {200, {}, {}, false, 20000, -1});
    download({c});
    // Asked for the tail only, the server sends the file from its first byte again, so the result
    // cannot match the digest.
    server.setReply("/files/ignored.xpak", {200, bytes, {}, false, -1, -1});
    const Run second = download({c});
    EXPECT_EQ(second.error, "Download failed. File is corrupted");
    EXPECT_EQ(rangeOfLastRequest(), "bytes=20000-");
    // A bad part left here would be the starting point of the next resume, and every further run
    // would fail in the same way.
    EXPECT_FALSE(QFileInfo::exists(file("ignored.xpak.part")));
    EXPECT_FALSE(QFileInfo::exists(file("ignored.xpak")));
}

TEST_F(DownloaderTest, StallEndsTheRunWithOneConnectionLostAndKeepsThePart)
{
    // Long enough for the first bytes to arrive under the sanitizers' slow
    // stack walk: the time-out is armed at the start.
    downloader.setTimeout(3000);
    // 10000 of the 30000 bytes arrive and then nothing more.
    const Run run = download({offer("stalled.xpak", content(30000), {200, {}, {}, true, -1, 10000})});
    EXPECT_EQ(run.error, "Connection lost.");
    // The time-out and the end of the connection it causes must not be reported separately.
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(read("stalled.xpak.part").size(), 10000);
}

TEST_F(DownloaderTest, AServerThatNeverAnswersTimesOutToo)
{
    downloader.setTimeout(300);
    // A stall at 0 means that no byte of the body arrives. The time-out can be short because the
    // test needs no data before it.
    const Run run = download({offer("silent.xpak", content(100), {200, {}, {}, true, -1, 0})});
    EXPECT_EQ(run.error, "Connection lost.");
}

TEST_F(DownloaderTest, TamperedOrWronglySignedFilesAreRefusedAndDeleted)
{
    ComponentInfo tampered = offer("tampered.xpak", content(4000));
    // The digests were taken from the offered content; this body has the same 4000 bytes in length
    // but other values, so the size cannot give it away.
    server.setReply("/files/tampered.xpak", {200, content(4000, 'q'), {}, true, -1, -1});
    EXPECT_EQ(download({tampered}).error, "Download failed. File is corrupted");
    EXPECT_FALSE(QFileInfo::exists(file("tampered.xpak.part")));

    ComponentInfo forged = offer("forged.xpak", content(4000));
    // A newly made key signs the right bytes. The digests therefore fit and only the signature
    // check can fail, which the different error text confirms.
    forged.setParam(
        "signature", QString::fromLatin1(testsupport::TestSigningKey::make().sign(content(4000)).toBase64()));
    EXPECT_EQ(download({forged}).error, "Download failed. The signature of the file is not valid");
    EXPECT_FALSE(QFileInfo::exists(file("forged.xpak")));

    ComponentInfo unhashed = offer("unhashed.xpak", content(4000));
    // A missing digest counts as a mismatch and does not switch the check off.
    unhashed.setParam("sha256", "");
    EXPECT_EQ(download({unhashed}).error, "Download failed. File is corrupted");

    ComponentInfo upper = offer("upper.xpak", content(4000));
    // Digests are compared with regard to case, so the right MD5 in capitals is refused.
    upper.setMd5(upper.md5().toUpper());
    EXPECT_EQ(download({upper}).error, "Download failed. File is corrupted");
}

TEST_F(DownloaderTest, ABodyLongerThanDeclaredIsCutOff)
{
    ComponentInfo c = offer("long.xpak", content(3000));
    // The server will send 3000 bytes for a component declared as 1000.
    c.setSize(1000);
    EXPECT_EQ(download({c}).error, "Download failed. File is corrupted");
    EXPECT_FALSE(QFileInfo::exists(file("long.xpak.part")));
}

TEST_F(DownloaderTest, HttpErrorDeletesTheEmptyPart)
{
    ComponentInfo c = offer("missing.xpak", content(10));
    server.setReply("/files/missing.xpak", {404, "gone", {}, true, -1, -1});
    const Run run = download({c});
    // The number is Qt's network error code for content not found, not the HTTP status 404.
    EXPECT_EQ(run.error, "Failed to download file. Network error: 203");
    // If the body "gone" stayed as a part, a later run would resume behind its four bytes.
    EXPECT_FALSE(QFileInfo::exists(file("missing.xpak.part")));
}

TEST_F(DownloaderTest, RefusesRunsThatCannotBeDoneSafely)
{
    struct Case {
        const char* url;
        const char* why;
    };
    const Case cases[] = {{"http://127.0.0.1/files/plain.xpak", "not https"},
        {"https://127.0.0.1/", "no name"}, {"https://127.0.0.1/files/..", "dot-dot"},
        {"https://127.0.0.1/files/%2e%2e", "encoded dot-dot"}, {"https://127.0.0.1/files/.hidden", "hidden"},
        {"https://127.0.0.1/files/a%5cb.xpak", "backslash"}, {"https://127.0.0.1/files/a%00.xpak", "NUL"}};
    // Each round takes a good offer and spoils only its URL, so the URL must be the cause of the
    // refusal. Just the common start of the message is compared, and why names the failing row.
    for (const Case& c : cases) {
        ComponentInfo component = offer("x.xpak", "x");
        component.setUrl(c.url);
        const Run run = download({component});
        EXPECT_TRUE(run.error.startsWith("Download failed. ")) << c.why;
    }
    const ComponentInfo once = offer("twice.xpak", "x");
    // Both entries would be written to the same file in the folder.
    EXPECT_TRUE(download({once, once}).error.contains("file name"));
    // An empty list is an error, not a run that finishes with nothing done.
    EXPECT_EQ(download({}).error, "Internal error: Nothing to download.");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 0);
}

TEST_F(DownloaderTest, PauseAndResumeContinueFromThePartialFile)
{
    const QByteArray bytes = content(40000);
    const ComponentInfo c = offer("paused.xpak", bytes, {200, {}, {}, true, -1, 15000});
    // The run is set up by hand because download would wait for an end that a paused run does not
    // reach.
    UpdateInfo info;
    info.setNewUpdate({c});
    info.setDownloadDir(folder());
    QSignalSpy paused(&downloader, &AbstractDownloader::paused);
    QSignalSpy finished(&downloader, &AbstractDownloader::downloadsFinished);
    std::vector<int> progress;
    QObject::connect(
        &downloader, qOverload<int>(&AbstractDownloader::progress), [&](int p) { progress.push_back(p); });
    downloader.startDownloads(info);
    // 15000 of 40000 bytes are 37.5 percent, so progress gets to 37 and then stands still, which
    // leaves the run open for the pause.
    const bool reached = testsupport::eventually([&] { return !progress.empty() && progress.back() >= 37; });
    ASSERT_TRUE(reached);
    downloader.pauseDownloads();
    EXPECT_EQ(paused.count(), 1);
    // Pausing a paused run emits nothing more.
    downloader.pauseDownloads();
    EXPECT_EQ(paused.count(), 1);

    // The reply is exchanged during the pause, so the resumed request gets the remaining 25000
    // bytes without a stall.
    server.setReply("/files/paused.xpak", {200, bytes, {}, true, -1, -1});
    downloader.resumeDownloads();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(rangeOfLastRequest(), "bytes=15000-");
    EXPECT_EQ(read("paused.xpak"), bytes);
    EXPECT_EQ(progress.back(), 100);
}

TEST_F(DownloaderTest, CancelKeepsThePartialFile)
{
    const ComponentInfo c = offer("cancelled.xpak", content(20000), {200, {}, {}, true, -1, 5000});
    UpdateInfo info;
    info.setNewUpdate({c});
    info.setDownloadDir(folder());
    QSignalSpy cancelled(&downloader, &AbstractDownloader::canceled);
    QSignalSpy errors(&downloader, &AbstractDownloader::error);
    downloader.startDownloads(info);
    // The size on disk is awaited so that there is a part to keep when the cancel comes. Each poll
    // makes a new QFileInfo, since an existing one may return a cached size.
    ASSERT_TRUE(
        testsupport::eventually([&] { return QFileInfo(file("cancelled.xpak.part")).size() == 5000; }));
    downloader.cancelDownloads();
    // Nothing waits between the call and these checks, so cancelDownloads has to emit both
    // canceled and one error before it returns.
    EXPECT_EQ(cancelled.count(), 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toString(), "Download canceled");
    EXPECT_TRUE(QFileInfo::exists(file("cancelled.xpak.part")));
}

TEST(FormatByteUnits, ScalesAboveEachUnit)
{
    // Each row holds the bytes, the scaled number and its unit. An exact limit stays in the
    // smaller unit: 1024 is 1024 B and 1025 is 1 KB. In whole numbers 1048576 and 1048577 both
    // give 1024 when divided by 1024, yet the second must become 1 MB, so the unit cannot be
    // chosen from that quotient.
    const std::vector<std::tuple<int, int, QString>> cases = {{1024, 1024, "B"}, {1025, 1, "KB"},
        {1048576, 1024, "KB"}, {1048577, 1, "MB"}, {3145728, 3, "MB"}, {0, 0, "B"}};
    for (const auto& [in, out, unit] : cases) {
        // formatByteUnits overwrites its first argument with the scaled number, so it gets a copy
        // of the constant row value.
        int value = in;
        QString u;
        formatByteUnits(value, u);
        EXPECT_EQ(value, out) << in;
        EXPECT_EQ(u, unit) << in;
    }
}
