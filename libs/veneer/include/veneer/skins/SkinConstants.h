#pragma once

// The names a skin folder and a skin description use.
namespace Skin {

constexpr const char kInfoFileName[] = "description.xml";
constexpr const char kPackFileName[] = "skin.pack";
constexpr const char kDefaultName[] = "def";
// The product word of the links that carry the brand.
constexpr const char kProductId[] = "Quillpad-Master";

// The tags of a skin description.
namespace MetaInfoTags {
constexpr const char kMoreExtensionLink[] = "extensions_link";
constexpr const char kManuals[] = "manuals_link";
constexpr const char kMoreInfo[] = "more_info";
constexpr const char kAboutText[] = "about_text";
constexpr const char kId[] = "id";
constexpr const char kApiVersion[] = "api_version";
constexpr const char kVersion[] = "version";
constexpr const char kBuildNumber[] = "build";
constexpr const char kCompany[] = "company";
constexpr const char kSupportedHardware[] = "hardware_link";
constexpr const char kWindowTitle[] = "window_title";
constexpr const char kErrorsLink[] = "errors_link";
constexpr const char kHelpVersion[] = "help_version";
constexpr const char kModuleOcrMac[] = "module_ocr_mac";
constexpr const char kModuleOcrVersionMac[] = "module_ocr_version_mac";
constexpr const char kModuleOcrWin[] = "module_ocr_win";
constexpr const char kModuleOcrVersionWin[] = "module_ocr_version_win";
constexpr const char kModulesListWin[] = "modules_win";
constexpr const char kModulesListMac[] = "modules_mac";
constexpr const char kLocales[] = "locales";
constexpr const char kWinMenu[] = "win_menu";
constexpr const char kDisclaimer[] = "disclaimer";
constexpr const char kHelpCdOnline[] = "help_cd_online";
} // namespace MetaInfoTags

} // namespace Skin
