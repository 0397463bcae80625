// Mouse input goes through the window, so a move carries the held button.
#define QTEST_QPA_MOUSE_HANDLING

#include "shell/previews/FileView.h"

#include "previews/PreviewFixture.h"
#include "support/ActiveWindow.h"

#include "scans/output/NativeDrag.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One drag as it was handed over. The content is read at that moment, because a later drag of the
// same format overwrites the file.
struct Drag {
    QString file;
    QString source;
    QByteArray content; // what the receiver found at `file`
    QList<QUrl> urls; // the URLs the mime data carries
};

// The desktop's side of the drag: keeps what each drag handed over.
class RecordingDragOut : public shell::FileDragOut {
public:
    explicit RecordingDragOut(std::vector<Drag>& drags)
        : m_drags(drags)
    {
    }
    void startDrag(const QString& filePath, const QString& sourceFilePath) override
    {
        // A file that cannot be opened is recorded with empty content, which then fails the test's
        // comparison with the expected bytes.
        QFile file(filePath);
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // The mime data comes from the function in NativeDrag, so the recorded URLs are built by
        // the program's own code. No QDrag takes ownership of it here, hence the unique_ptr.
        std::unique_ptr<QMimeData> mime(NativeDrag::mimeDataFor(filePath, sourceFilePath));
        m_drags.push_back({filePath, sourceFilePath, content, mime->urls()});
    }

private:
    // A reference to the fixture's vector: the recorder itself is given to the view, where a test
    // could not reach records it kept inside.
    std::vector<Drag>& m_drags;
};

class FileViewTest : public PreviewFixture {
protected:
    FileViewTest()
    {
        auto* layout = new QHBoxLayout(&window);
        // The view and the line edit are children of the window, which deletes them; the fixture's
        // pointers do not own them.
        view = new shell::FileView(&window, std::make_unique<RecordingDragOut>(drags));
        view->setModel(&model);
        // A double click reaches the model through this connection, and the model then calls the
        // opener set below, which notes the URL instead of starting a desktop program.
        QObject::connect(
            view, &QAbstractItemView::doubleClicked, &model, &shell::FilePreviewModel::fileDoubleClicked);
        model.setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // A second widget that accepts the focus, so that a test can take it away from the view.
        other = new QLineEdit(&window);
        layout->addWidget(view);
        layout->addWidget(other);
        window.resize(700, 120);
    }

    // Returns void because the ASSERT macros need it. A test calls this before sending mouse input
    // to the view.
    void showWindow()
    {
        window.show();
        ASSERT_TRUE(testsupport::windowExposed(&window));
        ASSERT_TRUE(shelltest::activate(window));
    }

    // Codes start at 1 and rows at 0. The point is in viewport coordinates, which is why the mouse
    // events go to the viewport and not to the view.
    QPoint centreOf(int code) const { return view->visualRect(model.index(code - 1, 0)).center(); }

    // Presses on the format's item and moves with the button held.
    void dragFrom(int code, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint start = centreOf(code);
        QTest::mousePress(view->viewport(), button, Qt::NoModifier, start);
        // The first move of 12 pixels already exceeds Qt's default drag distance of 10. The second
        // belongs to the same press, so a view that began a drag on each move would be caught by
        // the tests that count drags.
        QTest::mouseMove(view->viewport(), start + QPoint(12, 0));
        QTest::mouseMove(view->viewport(), start + QPoint(24, 4));
    }
    void release(int code, Qt::MouseButton button = Qt::LeftButton)
    {
        // Ends the press, so that the next dragFrom begins a new one.
        QTest::mouseRelease(view->viewport(), button, Qt::NoModifier, centreOf(code));
    }

    QWidget window;
    shell::FileView* view = nullptr;
    QLineEdit* other = nullptr;
    std::vector<Drag> drags;
    QList<QUrl> opened;
};

TEST_F(FileViewTest, DraggingAProducedFileHandsAPrivateCopyAndItsUrl)
{
    // Names that a URL built from text would cut or decode.
    for (const std::string name : {"scans", "scan #1 100% done?"}) {
        scansFolder = name;
        // The view and the vector serve both names, so the first pass's record has to go before
        // the size is compared with 1.
        drags.clear();
        model.initializeItems({SupportedFileFormat_Jpeg, SupportedFileFormat_Png}, basePath());
        produce(SupportedFileFormat_Jpeg, QByteArrayLiteral("first"));
        showWindow();

        dragFrom(SupportedFileFormat_Jpeg);
        ASSERT_EQ(drags.size(), 1u) << name;
        const Drag& drag = drags.front();
        EXPECT_EQ(drag.source, outputPath(SupportedFileFormat_Jpeg));
        EXPECT_EQ(QFileInfo(drag.file).fileName(), QStringLiteral("Doc_03.jpg"));
        EXPECT_EQ(drag.content, QByteArrayLiteral("first"));
        ASSERT_EQ(drag.urls.size(), 1);
        EXPECT_TRUE(drag.urls.first().isLocalFile());
        // Going from path to URL and back must give the same text; a URL that had been cut or
        // decoded would not.
        EXPECT_EQ(drag.urls.first().toLocalFile(), drag.file);
        // The copy is the user's alone, in the user's private temporary folder.
        const QString privateTemp
            = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
        EXPECT_TRUE(drag.file.startsWith(privateTemp));
        // The source is readable by its owner only, so the write bit is not simply taken over from
        // it. The receiver can change the copy without touching the produced file.
        EXPECT_EQ(fs::status(drag.file.toStdString()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
        // Owner-only rights on the folder keep other users from listing or entering it.
        EXPECT_EQ(fs::status(QFileInfo(drag.file).path().toStdString()).permissions(), fs::perms::owner_all);
        // The produced file itself stays read-only.
        EXPECT_EQ(fs::status(drag.source.toStdString()).permissions(), fs::perms::owner_read);
        // The press lands on an item, yet the drag must leave nothing selected.
        EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());

        // Further moves of the same press start nothing.
        QTest::mouseMove(view->viewport(), centreOf(SupportedFileFormat_Jpeg) + QPoint(30, 6));
        EXPECT_EQ(drags.size(), 1u);
        release(SupportedFileFormat_Jpeg);
    }
}

TEST_F(FileViewTest, ThePlatformDragCarriesTheCopysUrlUntilTheUserCancelsIt)
{
    // Made without a FileDragOut of its own, so the default one runs and starts a real QDrag,
    // which the test finds among the view's children.
    shell::FileView platformView;
    platformView.setModel(&model);
    scansFolder = "drag #3?";
    model.initializeItems({SupportedFileFormat_Png}, basePath());
    produce(SupportedFileFormat_Png);
    platformView.resize(300, 110);
    platformView.show();
    ASSERT_TRUE(testsupport::windowExposed(&platformView));

    // The drag runs its own event loop: look at it from there, then end it
    // with Escape as the user would.
    QList<QUrl> urls;
    bool dragRan = false;
    // Looks every 10 milliseconds until the QDrag exists. A std::function is used because the
    // lambda has to name itself to be scheduled again. The URLs are copied out while the drag
    // lives, since the mime data belongs to it.
    std::function<void()> whileDragging = [&] {
        if (QDrag* drag = platformView.findChild<QDrag*>()) {
            dragRan = true;
            urls = drag->mimeData()->urls();
            QTest::keyClick(&platformView, Qt::Key_Escape);
        } else {
            QTimer::singleShot(10, whileDragging);
        }
    };
    // Scheduled before the mouse events, because the move that starts the drag does not return
    // until the drag has ended. If this fires too early, it finds no drag and tries again.
    QTimer::singleShot(0, whileDragging);
    const QPoint start = platformView.visualRect(model.index(SupportedFileFormat_Png - 1, 0)).center();
    QTest::mousePress(platformView.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(platformView.viewport(), start + QPoint(20, 0));
    QTest::mouseRelease(platformView.viewport(), Qt::LeftButton, Qt::NoModifier, start);

    ASSERT_TRUE(dragRan);
    ASSERT_EQ(urls.size(), 1);
    const QString copy = urls.first().toLocalFile();
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("Doc_03.png"));
    EXPECT_NE(copy, outputPath(SupportedFileFormat_Png));
    // For a path that does not exist, status reports no permissions at all, so this also proves
    // that the copy outlives the cancelled drag.
    EXPECT_EQ(fs::status(copy.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileViewTest, DraggingTheSameFileAgainReplacesTheEarlierCopy)
{
    model.initializeItems({SupportedFileFormat_Jpeg}, basePath());
    produce(SupportedFileFormat_Jpeg, QByteArrayLiteral("first"));
    showWindow();
    dragFrom(SupportedFileFormat_Jpeg);
    release(SupportedFileFormat_Jpeg);
    // The same format is produced again with other bytes. The copy must keep its path and still
    // change its content, so the existing file has to be replaced; QFile::copy alone refuses a
    // target that exists.
    produce(SupportedFileFormat_Jpeg, QByteArrayLiteral("second scan"));
    dragFrom(SupportedFileFormat_Jpeg);
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1].file, drags[0].file);
    EXPECT_EQ(drags[1].content, QByteArrayLiteral("second scan"));
}

TEST_F(FileViewTest, NoDragStartsWithoutAProducedFileTheLeftButtonOrACopy)
{
    model.initializeItems({SupportedFileFormat_Jpeg, SupportedFileFormat_Pdf}, basePath());
    produce(SupportedFileFormat_Jpeg);
    model.startProgress(SupportedFileFormat_Pdf); // shown, not produced yet
    showWindow();

    // The same movement as a working drag, on a file that was produced, so only the button can be
    // the reason that nothing starts.
    dragFrom(SupportedFileFormat_Jpeg, Qt::RightButton);
    release(SupportedFileFormat_Jpeg, Qt::RightButton);
    dragFrom(SupportedFileFormat_Pdf);
    release(SupportedFileFormat_Pdf);
    EXPECT_TRUE(drags.empty());

    // A drag folder that cannot be made: the copy fails, and the receiver
    // is not handed a name without the file.
    const fs::path folder = shell::FileView::dragFolder().toStdString();
    // A plain file takes the folder's place. Creating a directory there then fails whatever rights
    // the user has, which makes the copy fail dependably.
    fs::remove_all(folder);
    QFile(QString::fromStdString(folder.string())).open(QIODevice::WriteOnly);
    dragFrom(SupportedFileFormat_Jpeg);
    release(SupportedFileFormat_Jpeg);
    // Removes the blocking file, so that later drags can make the folder again.
    fs::remove(folder);
    EXPECT_TRUE(drags.empty());
}

TEST_F(FileViewTest, ADoubleClickOpensTheProducedFile)
{
    // In a URL parsed from text, the # would begin a fragment and toLocalFile would lose the rest
    // of the path.
    scansFolder = "open #2";
    model.initializeItems({SupportedFileFormat_Jpeg, SupportedFileFormat_Pdf}, basePath());
    produce(SupportedFileFormat_Pdf);
    showWindow();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(SupportedFileFormat_Pdf));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), outputPath(SupportedFileFormat_Pdf));
}

TEST_F(FileViewTest, FormatsThatAreNotOfferedTakeNoRoom)
{
    model.initializeItems(
        {SupportedFileFormat_Jpeg, SupportedFileFormat_Pdf, SupportedFileFormat_Png}, basePath());
    for (int code : {1, 3, 7})
        produce(code);
    // Codes 1, 3 and 7 sit in rows 0, 2 and 6, so the other rows must be hidden. The window is
    // never shown here: hidden rows are a setting of the view and need no painting.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(view->isRowHidden(row), row != 0 && row != 2 && row != 6) << row;
}

TEST_F(FileViewTest, TheStripHasAScrollBarOnlyWhenItsFilesDoNotFit)
{
    model.initializeItems(
        {SupportedFileFormat_Jpeg, SupportedFileFormat_Pdf, SupportedFileFormat_Png}, basePath());
    for (int code : {1, 3, 7})
        produce(code);
    // Without the line edit the strip gets the width of the layout to itself, so the window's size
    // decides whether the files fit.
    other->hide();
    showWindow();
    // Lets the layout settle first. That a bar is missing can only be checked at one moment,
    // whereas its appearance after the resize can be waited for.
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << "three files in " << view->width() << " pixels";
    window.resize(90, 120);
    EXPECT_TRUE(testsupport::eventually([&] { return view->horizontalScrollBar()->isVisible(); }));
}

TEST_F(FileViewTest, TheWheelScrollsTheStripAndLosingTheFocusClearsTheSelection)
{
    const SupportedFileFormats all{SupportedFileFormat_Jpeg, SupportedFileFormat_Doc, SupportedFileFormat_Pdf,
        SupportedFileFormat_Text, SupportedFileFormat_Excel, SupportedFileFormat_Xml,
        SupportedFileFormat_Png};
    model.initializeItems(all, basePath());
    for (SupportedFileFormat code : all)
        produce(code);
    window.resize(260, 120);
    showWindow();
    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Begins in the middle to leave room on both sides; at either end the bar would stop at its
    // limit and a step would not show.
    bar->setValue(bar->maximum() / 2);
    const int middle = bar->value();
    struct Case {
        int delta;
        int direction;
    };
    // 120 is one notch of an ordinary wheel. A positive delta moves the strip back by one single
    // step and a negative one forward, so from 100 with a step of 20 the bar goes to 80 and back
    // to 100.
    for (const Case& c : {Case{120, -1}, Case{-120, +1}}) {
        const int before = bar->value();
        const QPoint at = view->viewport()->rect().center();
        // The delta is in y, a plain vertical wheel, although the strip scrolls sideways.
        // sendEvent delivers it at once, so the bar can be read right after.
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        EXPECT_EQ(bar->value() - before, c.direction * bar->singleStep()) << c.delta;
    }
    EXPECT_EQ(bar->value(), middle);

    // Another process's window may take the focus away before the click
    // lands: then the window is made active again and the click repeated.
    ASSERT_TRUE(testsupport::eventually(
        [&] {
            if (!shelltest::activate(window))
                return false;
            QTest::mouseClick(
                view->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(SupportedFileFormat_Pdf));
            // Both are needed before the last step: without the focus there is none to lose, and
            // without a selection its clearing would prove nothing.
            return view->hasFocus() && !view->selectionModel()->selectedIndexes().isEmpty();
        },
        std::chrono::seconds(60)));
    // A line edit takes the focus on a click, which takes it from the view.
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(FileViewTest, PictureOfTheStrip)
{
    const SupportedFileFormats all{SupportedFileFormat_Jpeg, SupportedFileFormat_Doc, SupportedFileFormat_Pdf,
        SupportedFileFormat_Text, SupportedFileFormat_Excel, SupportedFileFormat_Xml,
        SupportedFileFormat_Png};
    model.initializeItems(all, basePath());
    for (SupportedFileFormat code : all)
        if (code != SupportedFileFormat_Text)
            produce(code);
    model.startProgress(SupportedFileFormat_Text); // still being written
    other->hide();
    window.resize(640, 140);
    showWindow();
    const fs::path folder = testsupport::testOutputFolder("FileView");
    // The picture is for a person to look at; the test itself checks that it could be written.
    ASSERT_TRUE(window.grab().save(QString::fromStdString((folder / "strip.png").string())));
}

} // namespace
