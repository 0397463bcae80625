#pragma once

// What the names of DescriptionKeys.h mean: which description file a root
// element belongs to, where an element sits in its file, what a module
// category or an installation destination stands for, and the library file
// a module names. Unknown names give the "unknown" answer of each lookup,
// never an error. (The scan output path below kFilePreviewFolderName is
// built by Utilities::defaultScanFilePath of the application services.)

#include "extensions/keys/DescriptionKeys.h"

#include <QString>
#include <QStringList>

namespace Modules {

// Module and skin description files share the file name "description.xml";
// their root element tells them apart.
enum EDescriptionFile {
    EDescriptionFile_Unknown,
    EDescriptionFile_Module, // root element "extension"
    EDescriptionFile_Skin // root element "skin"
};

EDescriptionFile descriptionFileKind(const QString& rootElement);
// The root element of the kind; empty for the unknown kind.
QString rootElementName(EDescriptionFile kind);

// The element that directly encloses `element` in a description file of
// that kind (the root element for top-level elements, "application" for
// "category", "dll" and "ui_priority", "desc" for "title" and "text");
// empty when the kind has no such element.
QString enclosingElement(EDescriptionFile kind, const QString& element);
bool isDescriptionElement(EDescriptionFile kind, const QString& element);
// The elements of the kind, in the order of the table.
QStringList descriptionElements(EDescriptionFile kind);

enum EModuleCategory {
    EModuleCategory_Unknown,
    EModuleCategory_Share,
    EModuleCategory_Paste,
    EModuleCategory_Custom,
    EModuleCategory_Ocr
};

// Category names compare exactly (case-sensitive), as the files write them.
EModuleCategory moduleCategory(const QString& name);
// The category's name; empty for the unknown category.
QString moduleCategoryName(EModuleCategory category);

// Whether a module whose "destination" element holds `destination` is
// installed for all users ("global"); every other value installs it for the
// user alone.
bool installsForAllUsers(const QString& destination);

// The library file a module's "dll" element names: "lib" + name + the
// platform's library suffix (kLibrarySuffix).
// Empty when the name is empty or could leave the module folder (a
// separator, "." or ".."), so a description file cannot point the loader
// elsewhere.
QString moduleLibraryFileName(const QString& dll);

// Whether a name is one plain entry of a folder: not empty, not "." or "..",
// without a separator or a null character. Icon names must be.
bool isPlainFileName(const QString& name);

// Whether a module id may name a folder of the extensions folders: ASCII
// letters and digits, '.', '_' and '-', and neither "." nor "..". Ids come
// from description files and package names, so an id that fails this never
// reaches a path.
bool isSafeModuleId(const QString& id);

} // namespace Modules
