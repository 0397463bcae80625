// The translator's address as the browser receives it, and the warning for a
// text too long to go along.

#include "translate/GoogleTranslateApp.h"
#include "translate/TranslateConstants.h"

#include "DialogDriver.h"
#include "HandOffFixture.h"
#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"
#include "testsupport/QtMessages.h"

#include <QMessageBox>
#include <QUrlQuery>

namespace {

// A page other than the default, so a matching address proves that the stored value was read.
const QString kPage = QStringLiteral("https://127.0.0.1:9/translate/");

// An empty value removes the key, which brings back the default. A failed ASSERT leaves only this
// helper; the calling test runs on.
void store(const QString& key, const QString& value)
{
    auto settings = platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::applicationName_VevoVu), QStringLiteral("extensions/GoogleTranslate"));
    if (value.isEmpty())
        settings->remove(key);
    else
        settings->setValue(key, value);
    ASSERT_TRUE(platform::settings::commit(*settings));
}

class TranslateHandOffTest : public HandOffFixture {
protected:
    // Runs before each test body, so a test that wants the default page must remove the key
    // itself.
    TranslateHandOffTest() { store(QStringLiteral("TRANSLATOR_PAGE"), kPage); }

    // Runs the hand-off; says whether the warning appeared, and how many
    // addresses had been opened when it did.
    bool run(const QImage& image, int* openedBeforeWarning)
    {
        bool warned = false;
        GoogleTranslateApp app(nullptr);
        // The handler is set up before execute(), because the box blocks inside exec() until its
        // OK is clicked. It may capture locals by reference, since the box is closed before run()
        // returns.
        if (m_expectWarning) {
            dialogdriver::whenShown([&] { return dialogdriver::messageBoxOf(&app); },
                [&](QWidget* box) {
                    // Stays false if the box never comes, and the caller compares it with the
                    // expected value.
                    warned = true;
                    *openedBeforeWarning = openedUrls().size();
                    EXPECT_EQ(static_cast<QMessageBox*>(box)->text(),
                        QStringLiteral("Warning: Text too long for Google Translate."));
                    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
                    dialogdriver::savePicture(box, "TranslateHandOffTest", "too_long_warning.png");
                    EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("OK")));
                });
        }
        app.execute(image);
        return warned;
    }

    // Set before run(): without it no handler waits for a box.
    bool m_expectWarning = false;
};

} // namespace

TEST_F(TranslateHandOffTest, TheAddressCarriesTheLanguagePairAndTheTextWhenItIsShortEnough)
{
    // The limit itself; with one "b" more the text has 301 characters and is dropped.
    const QString longest(300, QLatin1Char('a'));
    // An empty text and a dropped one differ: "auto|en|" ends in a bar, "auto|en" does not.
    const struct {
        const char* name;
        bool ocr;
        QString in, out; // empty: nothing stored
        QString text;
        QString fragment; // as the browser decodes it
        bool warning;
    } cases[] = {
        {"nothing stored, no OCR", false, {}, {}, QStringLiteral("ignored"), QStringLiteral("auto|en|"),
            false},
        {"Chinese to German", true, QStringLiteral("zh_TW"), QStringLiteral("de_DE"),
            QStringLiteral("Hallo Welt"), QStringLiteral("zh-TW|de|Hallo Welt"), false},
        {"simplified Chinese target", true, QStringLiteral("auto"), QStringLiteral("zh_CN"),
            QStringLiteral("x"), QStringLiteral("auto|zh-CN|x"), false},
        {"300 characters kept", true, {}, {}, longest, QStringLiteral("auto|en|") + longest, false},
        {"301 characters dropped", true, {}, {}, longest + QLatin1Char('b'), QStringLiteral("auto|en"), true},
        {"characters of addresses stay text", true, QStringLiteral("fr_FR"), QStringLiteral("en_GB"),
            QStringLiteral("a&b=c #d|e%20?f/\"g\"\n"), QStringLiteral("fr|en|a&b=c #d|e%20?f/\"g\"\n"),
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so both keys are set or removed each time.
        store(QStringLiteral("LANGUAGE_IN"), c.in);
        store(QStringLiteral("LANGUAGE_OUT"), c.out);
        ocr().setAvailable(c.ocr);
        ocr().setText(c.text);
        // Forgets the addresses of the case before, as exactly one is expected below.
        runner().clear();
        m_expectWarning = c.warning;
        // No count can be -1, so it cannot pass for the 1 expected below if the handler never ran.
        int openedBeforeWarning = -1;
        EXPECT_EQ(run(QImage(40, 20, QImage::Format_RGB32), &openedBeforeWarning), c.warning);
        const QList<QUrl> urls = openedUrls();
        ASSERT_EQ(urls.size(), 1);
        const QUrl url = urls[0];
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.toString(QUrl::RemoveFragment), kPage);
        // Decoding once must give back the text as recognised: "#" travels as "%23", and a literal
        // "%20" as "%2520".
        EXPECT_EQ(url.fragment(QUrl::FullyDecoded), c.fragment);
        // Nothing of the text can start a query or a second fragment.
        EXPECT_FALSE(url.hasQuery());
        if (c.warning) {
            EXPECT_EQ(openedBeforeWarning, 1); // the page opened first
        }
        if (c.ocr) {
            // Plain text is the one format asked of the OCR.
            EXPECT_EQ(ocr().sentTasks().last().task.getFormats(), int(Ocr::Format_Text));
        }
    }
}

TEST_F(TranslateHandOffTest, TheDefaultPageIsTheTranslatorsAndTheTextStaysOutOfTheLog)
{
    // Removes the page the constructor stored.
    store(QStringLiteral("TRANSLATOR_PAGE"), QString());

    QStringList messages;
    QString address;
    {
        const testsupport::QtMessages recorded;
        GoogleTranslateApp app(nullptr);
        // buildUrl() is called directly, so no browser and no box takes part.
        address = app.buildUrl(QStringLiteral("secret words"));
        messages = recorded.messages();
    }
    EXPECT_TRUE(
        address.startsWith(QLatin1String(GoogleTranslate::DEFAULT_TRANSLATOR_PAGE) + QLatin1Char('#')));
    // Exactly one message, so the text cannot have slipped into a second one.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("URL is:")));
    EXPECT_FALSE(messages[0].contains(QStringLiteral("secret")));
}

// With no web browser the page cannot open: the user is told what failed and
// what to do, instead of waiting for a page that never comes.
TEST_F(TranslateHandOffTest, WithNoWebBrowserTheUserIsToldWhatToDo)
{
    runner().setOpensUrls(false);
    GoogleTranslateApp app(nullptr);
    QString told;
    dialogdriver::whenShown([&] { return dialogdriver::messageBoxOf(&app); },
        [&](QWidget* box) {
            told = static_cast<QMessageBox*>(box)->text();
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            dialogdriver::savePicture(box, "TranslateHandOffTest", "no_browser.png");
            EXPECT_TRUE(dialogdriver::clickButton(box, QStringLiteral("OK")));
        });
    // Returns right after this box, so the warning about a long text cannot follow it.
    app.execute(QImage());
    EXPECT_EQ(told,
        QStringLiteral(
            "The translation could not be shown: no web browser could be started. Choose a default "
            "web browser in your desktop's settings, then try again."));
    // The refused address is recorded too, so 1 means one attempt and no retry.
    EXPECT_EQ(openedUrls().size(), 1) << "the browser was asked once";
}
