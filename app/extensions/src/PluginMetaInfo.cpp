/*
 * Reads one module description, an XML file with the root element "extension", into the fields of
 * a PluginMetaInfo when it is constructed. Parsing goes through a bounded reader, and then a
 * single pass over the root's children copies each known element into its field. A file that
 * cannot be opened or parsed, or has another root, raises no error: the fields just keep their
 * initial values, so callers have to judge the result by its content.
 */
#include "extensions/PluginMetaInfo.h"

#include "extensions/keys/DescriptionKeyTables.h"
#include "veneer/BoundedDomDocument.h"

#include <QDomDocument>
#include <QFile>

namespace {

using namespace Modules::MetaInfoTags;

QString childText(const QDomElement& element)
{
    // text() joins the text of nested elements too and gives an empty string when there is none.
    return element.text();
}

// "high" and other non-numbers give 0, as the description's readers always did.
int decimal(const QString& text)
{
    return text.toInt(nullptr, 10);
}

} // namespace

PluginMetaInfo::PluginMetaInfo(const QFileInfo& descriptionFile)
{
    readDescription(descriptionFile);
}

QString PluginMetaInfo::getCategoryName() const
{
    switch (m_type) {
    case Paste:
        return Modules::CategoryNames::kPaste;
    case Share:
        return Modules::CategoryNames::kShare;
    case Custom:
        return Modules::CategoryNames::kCustom;
    case Ocr:
        return Modules::CategoryNames::kOcr;
    default:
        return QStringLiteral("Unknown");
    }
}

// The comparison is exact, so a different case or surrounding blanks give Unknown.
int PluginMetaInfo::categoryFromString(const QString& word)
{
    if (word == Modules::CategoryNames::kShare)
        return Share;
    if (word == Modules::CategoryNames::kPaste)
        return Paste;
    if (word == Modules::CategoryNames::kOcr)
        return Ocr;
    if (word == Modules::CategoryNames::kCustom)
        return Custom;
    return Unknown;
}

void PluginMetaInfo::readDescription(const QFileInfo& descriptionFile)
{
    QFile file(descriptionFile.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    const bool parsed = pb_utilities::setBoundedContent(document, file);
    // Closed before the result is looked at, so both outcomes leave the file closed.
    file.close();
    if (!parsed)
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("extension"))
        return;

    // Later occurrences overwrite earlier ones: the last one in the file wins.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == kKeyOs) {
            m_os = childText(e);
        } else if (tag == kKeyApi) {
            m_apiVersion = childText(e);
        } else if (tag == kKeyApiOld) {
            // The old form carries the version in an attribute and fills the same field as
            // kKeyApi, so whichever of the two comes later in the file decides.
            m_apiVersion = e.attribute(QStringLiteral("version"));
        } else if (tag == kKeyId) {
            m_id = childText(e);
        } else if (tag == kKeyVersion) {
            m_version = childText(e);
        } else if (tag == kKeyBuild) {
            m_build = childText(e);
        } else if (tag == kKeyVendor) {
            m_vendor = childText(e);
        } else if (tag == kKeyUrl) {
            m_url = QUrl(childText(e), QUrl::TolerantMode);
        } else if (tag == kKeyIcon) {
            // An icon name that would reach outside the module folder is dropped.
            const QString name = childText(e);
            // canonicalPath() resolves symbolic links, so the stored path is absolute: "notes.png"
            // in /m/Notes becomes /m/Notes/notes.png, while "../notes.png" clears the path.
            m_iconPath = Modules::isPlainFileName(name)
                ? descriptionFile.canonicalPath() + QLatin1Char('/') + name
                : QString();
        } else if (tag == kAbout) {
            m_about = childText(e);
        } else if (tag == kKeyDescription) {
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                if (c.tagName() == kKeyTitle)
                    m_title = childText(c);
                else if (c.tagName() == kKeyText)
                    m_text = childText(c);
            }
        } else if (tag == kKeyApplication) {
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
                // A category word that is not known sets m_type back to Unknown, and a library
                // name that is not a plain file name leaves m_dllName empty.
                if (c.tagName() == kKeyCategory)
                    m_type = categoryFromString(childText(c));
                else if (c.tagName() == kKeyDll)
                    m_dllName = Modules::moduleLibraryFileName(childText(c));
                else if (c.tagName() == kKeyUiPriority)
                    m_uiPriority = decimal(childText(c));
            }
        } else if (tag == kKeyDestination) {
            m_global = childText(e) == kKeyGlobal;
        } else if (tag == kKeyUiDisableFlags) {
            m_uiDisableFlags = decimal(childText(e));
        }
    }
    // This has to wait until the loop is over, because the id and the category may come in either
    // order. A recognised category is never overridden by the id.
    if (m_type == Unknown && m_id.contains(QLatin1String("abbyy"), Qt::CaseInsensitive))
        m_type = Ocr;
}
