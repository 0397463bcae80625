#pragma once

// Names of the two package description files ("description.xml" of an
// extension module and of a skin), of their XML elements, of the module
// categories and of the module-update request, and of the folder that first
// receives a scan's output files. Every reader and writer of these files
// uses the constants instead of spelling the names out. Like the settings
// keys, every translation unit that includes this header builds its own
// copies during static initialisation; they are equal everywhere.
//
// Lookups over these names (which file a root element belongs to, what a
// category or a destination means, which library a module names) are in
// DescriptionKeyTables.h.

#include <QString>

namespace Modules {

const QString kMetaInfoFileName = QStringLiteral("description.xml");

namespace CategoryNames {
const QString kShare = QStringLiteral("share");
const QString kPaste = QStringLiteral("paste");
const QString kCustom = QStringLiteral("custom");
const QString kOcr = QStringLiteral("ocr");
} // namespace CategoryNames

namespace MetaInfoTags {
const QString kKeyId = QStringLiteral("id");
const QString kKeyOs = QStringLiteral("os");
const QString kKeyBuild = QStringLiteral("build");
const QString kKeyVendor = QStringLiteral("vendor");
const QString kKeyApi = QStringLiteral("api_version");
// Older form: an element "api" whose attribute "version" holds the
// interface version.
const QString kKeyApiOld = QStringLiteral("api");
const QString kKeyName = QStringLiteral("name");
const QString kKeyCategory = QStringLiteral("category");
const QString kKeyDll = QStringLiteral("dll");
const QString kKeyIcon = QStringLiteral("icon");
const QString kKeyDescription = QStringLiteral("desc");
const QString kKeyTitle = QStringLiteral("title");
const QString kKeyText = QStringLiteral("text");
const QString kKeyVersion = QStringLiteral("version");
const QString kKeyUrl = QStringLiteral("url");
const QString kKeyUiPriority = QStringLiteral("ui_priority");
const QString kKeyApplication = QStringLiteral("application");
const QString kKeyDestination = QStringLiteral("destination");
const QString kKeyGlobal = QStringLiteral("global");
const QString kKeyUser = QStringLiteral("user");
const QString kAbout = QStringLiteral("about");
const QString kKeyUiDisableFlags = QStringLiteral("ui_disable_flags");
} // namespace MetaInfoTags

// The attribute that carries a module's category name in each installed-
// module entry of the update request. The module-update document the other
// names describe is neither built nor read.
namespace Updates {
const QString kModuleType = QStringLiteral("categoryName");
const QString kElementName = QStringLiteral("module");
const QString kVersion = QStringLiteral("version");
const QString kBeta = QStringLiteral("beta");
const QString kApiVersion = QStringLiteral("api-version");
const QString kOcrLibVersion = QStringLiteral("ocrLibVersion");
const QString kPlatform = QStringLiteral("platform");
const QString kArchitecture = QStringLiteral("arch");
const QString kBuildNumber = QStringLiteral("buildNumber");
const QString kModuleId = QStringLiteral("moduleId");
const QString kOS = QStringLiteral("os");
const QString kDocType = QStringLiteral("ModuleUpdate");
const QString kRequest = QStringLiteral("request");
} // namespace Updates

} // namespace Modules

namespace Skin {

const QString kInfoFileName = QStringLiteral("description.xml");
const QString kPackFileName = QStringLiteral("skin.pack");
// Identifier and folder of the default skin, also the default of "skinName".
const QString kDefaultName = QStringLiteral("def");

namespace MetaInfoTags {
const QString kMoreExtensionLink = QStringLiteral("extensions_link");
const QString kManuals = QStringLiteral("manuals_link");
const QString kSupportedHardware = QStringLiteral("hardware_link");
const QString kMoreInfo = QStringLiteral("more_info");
const QString kAboutText = QStringLiteral("about_text");
const QString kId = QStringLiteral("id");
const QString kCompany = QStringLiteral("company");
const QString kVersion = QStringLiteral("version");
const QString kWindowTitle = QStringLiteral("window_title");
const QString kErrorsLink = QStringLiteral("errors_link");
const QString kHelpVersion = QStringLiteral("help_version");
const QString kModuleOcrWin = QStringLiteral("module_ocr_win");
const QString kModuleOcrVersionWin = QStringLiteral("module_ocr_version_win");
const QString kModuleOcrMac = QStringLiteral("module_ocr_mac");
const QString kModuleOcrVersionMac = QStringLiteral("module_ocr_version_mac");
const QString kModulesListWin = QStringLiteral("modules_win");
const QString kModulesListMac = QStringLiteral("modules_mac");
const QString kLocales = QStringLiteral("locales");
const QString kWinMenu = QStringLiteral("win_menu");
const QString kHelpCdOnline = QStringLiteral("help_cd_online");
const QString kDisclaimer = QStringLiteral("disclaimer");
const QString kApiVersion = QStringLiteral("api_version");
const QString kBuildNumber = QStringLiteral("build");
} // namespace MetaInfoTags

} // namespace Skin

// The folder directly inside the registry's temporary folder below which a
// scan's output files are first written: temporary folder (which ends in a
// separator), "FilePreview_", a separator, the "scansDirectory" setting.
const QString kFilePreviewFolderName = QStringLiteral("FilePreview_");
