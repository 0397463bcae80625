/*
 * Translates about texts that match a known one exactly and hands back anything else untouched, so
 * a skin or module with its own wording keeps it. The table's strings serve both as the list to
 * compare with and as the translation keys, so changing an entry affects the match and the
 * translation alike.
 */
#include "ShippedAboutTexts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace dialogs {

namespace {

// As the default skin's description (app/main/skin/def) and the bundled
// modules' descriptions (plugins/*/module) give them, to the character.
const char* const kShippedTexts[] = {
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Quillpad turns the pages you sweep with your handheld scanner into pictures and text you can edit, "
        "save, print and share.\\n\\n© Velmor. All rights reserved."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Quillpad is provided as is, without warranty of any kind.\\nYour scans stay on this computer unless "
        "you save, print or share them."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Dropbox extension 1.0 (build 1) by Quillpad: puts the scan and its text into the Dropbox folder."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Evernote extension 1.0 (build 1) by Quillpad: makes a note of the scan and its text in Evernote."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Facebook extension 1.0 (build 1) by Quillpad: posts the scan with a message on Facebook."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Flickr extension 1.0 (build 1) by Quillpad: posts the scan as a photo on Flickr."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Google Search by Image extension 1.0 (build 1) by Quillpad: searches the web for images like the "
        "scan."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Mail extension 1.0 (build 1) by Quillpad: starts a new message with the scan attached."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Google Translate extension 1.0 (build 1) by Quillpad: opens the web translator with the text of the "
        "scan."),
    QT_TRANSLATE_NOOP("dialogs::ShippedAboutTexts",
        "Twitter extension 1.0 (build 1) by Quillpad: posts the scan with a message on Twitter."),
};

} // namespace

// Translates at each call with the translators installed at that moment; where they hold nothing
// for the text, translate returns its source, so the result equals the input.
QString shippedAboutText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Compares UTF-8 bytes, so case and spacing count: a text with a real newline where the table
    // has backslash and n does not match and comes back as it is. An empty text matches nothing,
    // since no entry is empty.
    const bool shipped = std::any_of(std::begin(kShippedTexts), std::end(kShippedTexts),
        [&](const char* known) { return std::strcmp(known, utf8.constData()) == 0; });
    return shipped ? QCoreApplication::translate("dialogs::ShippedAboutTexts", utf8.constData()) : text;
}

} // namespace dialogs
