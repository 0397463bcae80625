/*
 * Holds the vocabulary of module and skin description files as static tables and answers questions
 * about it by linear search. A file's root element gives its kind, the kind selects a table, and
 * the table tells which elements exist and which element encloses them. Names that are not found
 * give an empty string or the Unknown value instead of an error. The name checks at the end decide
 * which strings from a description may become part of a path.
 */
#include "extensions/keys/DescriptionKeyTables.h"

#include "hubline/ExtensionPlatform.h"

#include <QChar>

#include <vector>

namespace Modules {

namespace {

// PluginMetaInfo::readDescription compares the root with a literal of its own, so a new name here
// has to be changed there as well.
const QString kModuleRoot = QStringLiteral("extension");
const QString kSkinRoot = QStringLiteral("skin");

// One element of a description file and the element that encloses it;
// an empty parent means the root element.
struct ElementRow {
    // Rows refer to the key constants and do not copy them, so a key has to live as long as the
    // table, which is until the program ends.
    const QString& name;
    const QString* parent;
};

const std::vector<ElementRow>& moduleElements()
{
    using namespace MetaInfoTags;
    static const std::vector<ElementRow> rows{
        {kKeyId, nullptr},
        {kKeyOs, nullptr},
        {kKeyBuild, nullptr},
        {kKeyVendor, nullptr},
        {kKeyApi, nullptr},
        {kKeyApiOld, nullptr},
        {kKeyName, nullptr},
        {kKeyIcon, nullptr},
        {kKeyDescription, nullptr},
        {kKeyTitle, &kKeyDescription},
        {kKeyText, &kKeyDescription},
        {kKeyVersion, nullptr},
        {kKeyUrl, nullptr},
        {kKeyApplication, nullptr},
        {kKeyCategory, &kKeyApplication},
        {kKeyDll, &kKeyApplication},
        {kKeyUiPriority, &kKeyApplication},
        {kKeyDestination, nullptr},
        {kAbout, nullptr},
        {kKeyUiDisableFlags, nullptr},
    };
    return rows;
}

const std::vector<ElementRow>& skinElements()
{
    using namespace Skin::MetaInfoTags;
    static const std::vector<ElementRow> rows{
        {kMoreExtensionLink, nullptr},
        {kManuals, nullptr},
        {kSupportedHardware, nullptr},
        {kMoreInfo, nullptr},
        {kAboutText, nullptr},
        {kId, nullptr},
        {kCompany, nullptr},
        {kVersion, nullptr},
        {kWindowTitle, nullptr},
        {kErrorsLink, nullptr},
        {kHelpVersion, nullptr},
        {kModuleOcrWin, nullptr},
        {kModuleOcrVersionWin, nullptr},
        {kModuleOcrMac, nullptr},
        {kModuleOcrVersionMac, nullptr},
        {kModulesListWin, nullptr},
        {kModulesListMac, nullptr},
        {kLocales, nullptr},
        {kWinMenu, nullptr},
        {kHelpCdOnline, nullptr},
        {kDisclaimer, nullptr},
        {kApiVersion, nullptr},
        {kBuildNumber, nullptr},
    };
    return rows;
}

// Gives null for the Unknown kind, which the callers treat as a table without rows.
const std::vector<ElementRow>* elementsOf(EDescriptionFile kind)
{
    switch (kind) {
    case EDescriptionFile_Module:
        return &moduleElements();
    case EDescriptionFile_Skin:
        return &skinElements();
    case EDescriptionFile_Unknown:
        break;
    }
    return nullptr;
}

struct CategoryRow {
    EModuleCategory category;
    const QString& name;
};

const std::vector<CategoryRow>& categories()
{
    static const std::vector<CategoryRow> rows{
        {EModuleCategory_Share, CategoryNames::kShare},
        {EModuleCategory_Paste, CategoryNames::kPaste},
        {EModuleCategory_Custom, CategoryNames::kCustom},
        {EModuleCategory_Ocr, CategoryNames::kOcr},
    };
    return rows;
}

} // namespace

EDescriptionFile descriptionFileKind(const QString& rootElement)
{
    if (rootElement == kModuleRoot)
        return EDescriptionFile_Module;
    if (rootElement == kSkinRoot)
        return EDescriptionFile_Skin;
    return EDescriptionFile_Unknown;
}

QString rootElementName(EDescriptionFile kind)
{
    switch (kind) {
    case EDescriptionFile_Module:
        return kModuleRoot;
    case EDescriptionFile_Skin:
        return kSkinRoot;
    case EDescriptionFile_Unknown:
        break;
    }
    return QString();
}

// A nested element gives its parent's name and a top-level one the root's: in a module file
// kKeyTitle gives kKeyDescription and kKeyId gives "extension". Since a match always names some
// element, an empty result means the element is not known, and isDescriptionElement relies on
// that.
QString enclosingElement(EDescriptionFile kind, const QString& element)
{
    if (const std::vector<ElementRow>* rows = elementsOf(kind)) {
        for (const ElementRow& row : *rows) {
            if (row.name == element)
                return row.parent ? *row.parent : rootElementName(kind);
        }
    }
    return QString();
}

bool isDescriptionElement(EDescriptionFile kind, const QString& element)
{
    return !enclosingElement(kind, element).isEmpty();
}

// Names come in table order, with nested elements listed flat among the top-level ones.
QStringList descriptionElements(EDescriptionFile kind)
{
    QStringList names;
    if (const std::vector<ElementRow>* rows = elementsOf(kind)) {
        for (const ElementRow& row : *rows)
            names.append(row.name);
    }
    return names;
}

EModuleCategory moduleCategory(const QString& name)
{
    for (const CategoryRow& row : categories()) {
        if (row.name == name)
            return row.category;
    }
    return EModuleCategory_Unknown;
}

// The reverse of moduleCategory. The Unknown category has no row and gives an empty string, unlike
// PluginMetaInfo::getCategoryName, which gives "Unknown".
QString moduleCategoryName(EModuleCategory category)
{
    for (const CategoryRow& row : categories()) {
        if (row.category == category)
            return row.name;
    }
    return QString();
}

bool installsForAllUsers(const QString& destination)
{
    return destination == MetaInfoTags::kKeyGlobal;
}

namespace {

// A single path component that stays inside the folder it is joined to.
} // namespace

bool isPlainFileName(const QString& name)
{
    // Both separators are refused on every platform, and so is an embedded null character, at
    // which a C file function would end the name early. Dots inside a name are fine: "a..b"
    // passes, ".." does not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool isSafeModuleId(const QString& id)
{
    if (!isPlainFileName(id))
        return false;
    for (const QChar c : id) {
        // The ranges are spelled out to admit ASCII only, where QChar::isLetterOrNumber would also
        // let accented letters through. "my-app_1.0" passes, "my app" fails at the blank.
        const ushort u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '.' || u == '_' || u == '-';
        if (!allowed)
            return false;
    }
    return true;
}

QString moduleLibraryFileName(const QString& dll)
{
    // The check comes before the prefix is added, since "lib" in front would hide a name such as
    // "..". Callers have to expect an empty result; otherwise "fixture_notes" becomes
    // "libfixture_notes" plus the platform's suffix.
    if (!isPlainFileName(dll))
        return QString();
    return QStringLiteral("lib") + dll + QLatin1String(kLibrarySuffix);
}

} // namespace Modules
