/*
 * Drives ScanManager from outside: scans go in through addScan(), the newest becomes the active
 * one, and earlier ones are trimmed or moved to swap files. The tests follow that path through
 * ids, isScanReleased() and the files on disk, then read pixels back to show that they survived.
 * The fixture turns swap files on before each test, and a test that wants none turns them off
 * before it creates its store. The image selection and the display fitting are state of the same
 * store.
 */
#include "scans/store/ScanManager.h"

#include "ScanStoreFixture.h"

#include <QDir>
#include <QFile>

#include <vector>

using ScanManagerTest = ScanStoreFixture;

TEST_F(ScanManagerTest, KeepsTheTwoNewestScansAndMovesThePreviousIntoItsFile)
{
    ScanManager store;
    std::vector<Scan::Pointer> added;
    for (int seed = 1; seed <= 3; ++seed) {
        ASSERT_TRUE(store.addScan(patterned(8, 4, QImage::Format_ARGB32, seed)));
        added.push_back(store.getImageOriginalPtr());
    }
    const QString firstFile = added[0]->fileName();
    added[0].reset(); // the store was its last owner after the trim... now nobody holds it

    // After seeds 1 to 3 the first scan has left the history, the second waits in its file and the
    // third is still in memory.
    EXPECT_EQ(store.historyIds(), (QList<int>{added[1]->getId(), added[2]->getId()}));
    EXPECT_EQ(store.activeId(), added[2]->getId());
    EXPECT_EQ(store.getScanCount(), 2);
    EXPECT_TRUE(store.isScanReleased(added[1]->getId()));
    EXPECT_TRUE(QFile::exists(added[1]->fileName()));
    EXPECT_FALSE(store.isScanReleased(added[2]->getId()));
    EXPECT_FALSE(QFile::exists(firstFile));
    EXPECT_FALSE(store.isScanReleased(-1));
}

TEST_F(ScanManagerTest, RemovingTheLastScanReturnsToThePreviousOneFromItsFile)
{
    ScanManager store;
    const QImage first = patterned(8, 4, QImage::Format_ARGB32, 1);
    ASSERT_TRUE(store.addScan(first));
    ASSERT_TRUE(store.addScan(patterned(8, 4, QImage::Format_ARGB32, 2)));
    const int firstId = store.historyIds().front();
    ASSERT_TRUE(store.isScanReleased(firstId));

    store.removeLastScan();
    EXPECT_EQ(store.activeId(), firstId);
    EXPECT_TRUE(samePixels(store.getImageOriginal(), first));
    // Once its pixels have been asked for, the scan is back in memory and no longer counts as
    // released.
    EXPECT_FALSE(store.isScanReleased(firstId));

    store.removeLastScan();
    EXPECT_EQ(store.activeId(), -1);
    // Removing from an empty store is allowed and keeps the active id at -1. Two additions and
    // three removals make the expected count 2 - 3 = -1.
    store.removeLastScan();
    EXPECT_EQ(store.activeId(), -1);
    EXPECT_EQ(store.getScanCount(), -1);
    EXPECT_FALSE(store.isScanAvailable());
}

TEST_F(ScanManagerTest, EmptyStoreAnswersWithDefaults)
{
    ScanManager store;
    store.setSelection(QRectF(1, 2, 3, 4)); // warns, changes nothing
    store.translateScan(QPointF(5, 5));
    EXPECT_TRUE(store.getImageOriginal().isNull());
    EXPECT_FALSE(store.getImageOriginalPtr());
    EXPECT_TRUE(store.getImageSelection().isNull());
    EXPECT_EQ(store.getColorSettings(), ColorSettings());
    EXPECT_EQ(store.getSelection(), QRectF());
    EXPECT_EQ(store.getSelectionPos(), QPointF());
    EXPECT_EQ(store.getPreviewTransform(), QTransform());
    EXPECT_EQ(store.getPreviewScale(), 1.0f);
    EXPECT_TRUE(store.isMemoryOk());
}

TEST_F(ScanManagerTest, ScannerScansTakeTheSuggestedSelectionAndTheirOwnPixels)
{
    ScanManager store;
    QImage source = patterned(10, 6);
    const QImage expected = source.copy();
    // Over a buffer the scanner reuses for its next scan.
    std::vector<uchar> buffer(source.constBits(), source.constBits() + source.sizeInBytes());
    const QImage scanner(buffer.data(), 10, 6, QImage::Format_ARGB32);
    // A QRect built from two points includes both corners, so (2, 1) to (7, 4) is 6 wide and 4
    // high.
    ASSERT_TRUE(store.addScan(scanner, QRect(QPoint(2, 1), QPoint(7, 4)), -12.5f));
    // The QImage above only wraps the buffer, so zeroing it would show in the store if addScan()
    // had kept the wrapped memory.
    std::fill(buffer.begin(), buffer.end(), 0);

    EXPECT_TRUE(samePixels(store.getImageOriginal(), expected));
    EXPECT_EQ(store.getSelection(), QRectF(2, 1, 6, 4));
    EXPECT_FLOAT_EQ(store.getImageOriginalPtr()->angle(), -12.5f);

    ASSERT_TRUE(store.addScan(expected));
    EXPECT_EQ(store.getSelection(), QRectF(0, 0, 10, 6));
}

TEST_F(ScanManagerTest, NullImageIsCountedAndNotAdded)
{
    ScanManager store;
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 1)));
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 2)));
    const int newest = store.activeId();

    // A failed addition still has effects: the older of the two scans is gone afterwards, and
    // isMemoryOk() reports false until resetMemoryErrors() is called.
    EXPECT_FALSE(store.addScan(QImage()));
    EXPECT_EQ(store.historyIds(), QList<int>{newest}); // the trim still ran
    EXPECT_EQ(store.activeId(), newest);
    EXPECT_FALSE(store.isMemoryOk());
    EXPECT_FALSE(store.addScan(Scan::Pointer(), "extension"));
    store.resetMemoryErrors();
    EXPECT_TRUE(store.isMemoryOk());
}

TEST_F(ScanManagerTest, WithoutSwapFilesNothingIsWritten)
{
    // This has to come before the scans are made, because a scan made under format 0 has no file
    // name to be stored under.
    setFileFormat(0);
    ScanManager store;
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 1)));
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 2)));
    store.reduceMemoryConsumption(true, true);
    for (int id : store.historyIds())
        EXPECT_FALSE(store.isScanReleased(id));
    EXPECT_TRUE(QDir(tempDir()).entryList({"manager*.bin"}, QDir::Files).isEmpty());
}

TEST_F(ScanManagerTest, ReducingMemoryMovesScansAndSelectionToFiles)
{
    ScanManager store;
    const QImage image = patterned(6, 6, QImage::Format_ARGB32, 3);
    ASSERT_TRUE(store.addScan(image));
    Scan::Pointer selection(new Scan(image.copy(1, 1, 3, 3)));
    store.setImageSelectionScan(selection);

    // The first flag covers the scans and the second the selection, so each of the two calls moves
    // one kind and leaves the other.
    store.reduceMemoryConsumption(true, false);
    EXPECT_TRUE(store.isScanReleased(store.activeId()));
    EXPECT_FALSE(selection->isReleased());
    store.reduceMemoryConsumption(false, true);
    EXPECT_TRUE(selection->isReleased());

    EXPECT_TRUE(samePixels(store.getImageSelection(), image.copy(1, 1, 3, 3)));
    EXPECT_TRUE(samePixels(store.getImageOriginal(), image));
}

TEST_F(ScanManagerTest, PreviousScansAreCountedBackFromTheNewest)
{
    ScanManager store;
    store.setHistorySize(3);
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 1)));
    Scan gap; // a selection image between scans takes an id
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 2)));
    ASSERT_TRUE(store.addScan(patterned(4, 4, QImage::Format_ARGB32, 3)));
    const QList<int> ids = store.historyIds();
    ASSERT_EQ(ids.size(), 3);

    // The extra id leaves a hole, for example 5, 7, 8, so going back means positions in the
    // history and not arithmetic on ids. Counting starts at the newest scan on each call, not at
    // the active one: 2 right after 1 still gives ids[0].
    const struct {
        size_t back;
        int expected;
    } cases[] = {{0, ids[2]}, {1, ids[1]}, {2, ids[0]}, {3, -1}};
    for (const auto& c : cases) {
        store.setPrevScanAsActive(c.back);
        EXPECT_EQ(store.activeId(), c.expected) << c.back;
    }
}

TEST_F(ScanManagerTest, DisplayRectangleDrivesFittingAndIgnoresTheNullRectangle)
{
    ScanManager store;
    ASSERT_TRUE(store.addScan(patterned(4, 4)));
    store.setPreviewSceneRect(QRectF(0, 0, 2000, 1000));
    store.setAngle(90);
    EXPECT_EQ(store.getPreviewScale(), 1.0f); // no display yet

    store.setDisplayRect(QRect(0, 0, 800, 800));
    store.setDisplayRect(QRect());
    // Turned by 90 degrees, the 2000 × 1000 preview is 1000 × 2000, and 800 / 2000 gives 0.4. The
    // null rectangle set last has not replaced the 800 × 800 one.
    EXPECT_FLOAT_EQ(store.getPreviewScale(), 0.4f);
    const QPointF centre = store.getPreviewTransform().map(QPointF(1000, 500));
    EXPECT_NEAR(centre.x(), 400, 1e-3);
    EXPECT_NEAR(centre.y(), 400, 1e-3);
}

TEST_F(ScanManagerTest, ClearForgetsEverything)
{
    ScanManager store;
    ASSERT_TRUE(store.addScan(patterned(4, 4)));
    store.setImageSelectionScan(Scan::Pointer(new Scan(patterned(2, 2))));
    store.addScan(QImage());
    const int active = store.activeId();

    // cleanLastScan() drops the images but keeps the active id; clear() below also resets the id
    // and the memory error.
    store.cleanLastScan();
    EXPECT_FALSE(store.isScanAvailable());
    EXPECT_TRUE(store.getImageSelection().isNull());
    EXPECT_EQ(store.activeId(), active);

    store.clear();
    EXPECT_EQ(store.activeId(), -1);
    EXPECT_TRUE(store.isMemoryOk());
}

TEST_F(ScanManagerTest, MappedAndHeapReadBacksGiveTheSamePixels)
{
    const QImage image = patterned(33, 9, QImage::Format_ARGB32_Premultiplied, 4);
    for (bool mapped : {false, true}) {
        setMemoryMapping(mapped);
        Scan scan(image);
        scan.detachFromFile();
        scan.storeImage();
        ASSERT_TRUE(scan.isReleased());
        // This refers to the image inside scan, so it must not be used after the iteration ends.
        const ImageType& back = scan.getImage();
        EXPECT_TRUE(samePixels(back, image)) << mapped;
        EXPECT_EQ(back.isFileMapped(), mapped);
        EXPECT_EQ(back.dotsPerMeterX(), image.dotsPerMeterX());
    }
}
