/*
 * Generates the code for settings from two row lists: a caller hands a row macro to a table macro,
 * and the preprocessor stamps out its body once per setting. Inside that row macro the edition,
 * xml and kind columns are pasted onto the helper prefixes below, which keep or drop the row and
 * pick the accessor's return type and conversion. The resulting accessors all read through
 * get(key, true). Columns are plain source text, so whatever an expansion uses, such as QDir,
 * QPoint or configVevoVu::noneValue, must be declared where it happens. Key texts name values
 * already stored; renaming one leaves the earlier value unread.
 */
#pragma once

// The settings key table: every user and machine setting of the program and
// of the extensions, one row per key. The key constants, the typed accessors,
// the XML key sets and the enumeration maps of both settings editions are all
// expanded from these rows; nothing else spells a key.
//
// User keys: X(constant, key, default, kind, accessor, xml, edition, enumeration)
//   constant     name of the key constant (configUi::constant, configVevoVu::constant)
//   key          the stored key and XML element name
//   default      the default value; its QVariant type is the key's type
//   kind         how the typed accessor converts what it reads:
//                  Bool       "true" or "false" in any case, else it throws
//                  Int        a number, else it throws
//                  EnumInt    a number of the enumeration column, 0 when it is none
//                  String     the text form
//                  Float      a number, else it throws
//                  Point      the point, (0, 0) when it is none
//                  CommaList  the text split at every ",", empty parts kept
//                  WordList   a stored list, or a text split at white space
//                  Secret     text kept in the desktop keyring, never in the store
//                  None       no typed accessor; reached through get and set only
//   accessor     name of the typed accessor
//   xml          Xml: exported and imported; NoXml: neither
//   edition      Both; Program: the program's edition only; Extension: the
//                extensions' edition only
//   enumeration  the enumeration that names an EnumInt key's values, void for
//                the others; resolved in the namespace of the edition
//
// Machine keys: X(constant, key, default, kind, accessor), all exported.
//
// The two editions: the program's (pb_utilities::ConfigUi, 69 user keys) and
// the extensions' (Utilities::ConfigVevoVu, 73 user keys).

// clang-format off
#define QP_CONFIG_USER_KEYS(X) \
    X(language,                           "language",                           QStringLiteral("en_US"),       String,    language,                           Xml,   Both,      void) \
    X(scanResolution,                     "scanResolution",                     3,                             EnumInt,   scanResolution,                     Xml,   Both,      EnumsUi::EScanResolution) \
    X(enableNotificatons,                 "enableNotificatons",                 true,                          Bool,      enableNotifications,                Xml,   Both,      void) \
    X(alwaysOnTop,                        "alwaysOnTop",                        true,                          Bool,      alwaysOnTop,                        Xml,   Both,      void) \
    X(windowStartupPosition,              "windowStartupPosition",              1,                             EnumInt,   windowStartupPosition,              Xml,   Both,      EnumsUi::EWindowPosition) \
    X(enableMemoryMapping,                "enableMemoryMapping",                false,                         Bool,      enableMemoryMapping,                Xml,   Both,      void) \
    X(enableSystemLogger,                 "enableSystemLogger",                 false,                         Bool,      enableSystemLogger,                 Xml,   Both,      void) \
    X(showNoOcrAvailableWarning,          "showNoOcrAvailableWarning",          true,                          Bool,      showNoOcrAvailableWarning,          NoXml, Both,      void) \
    X(scanManagerFileFormat,              "scanManagerFileFormat",              1,                             EnumInt,   scanManagerFileFormat,              Xml,   Both,      EnumsUi::EImageToFileMethod) \
    X(enableColorEnhancement,             "enableColorEnhancement",             true,                          Bool,      enableColorEnhancement,             Xml,   Both,      void) \
    X(enableOpenGLRendering,              "enableOpenGLRendering",              true,                          Bool,      enableOpenGLRendering,              Xml,   Both,      void) \
    X(enableWifiInterferenceDetection,    "enableWifiInterferenceDetection",    true,                          Bool,      enableWifiInterferenceDetection,    Xml,   Program,   void) \
    X(enableScanHistory,                  "enableScanHistory",                  true,                          Bool,      enableScanHistory,                  NoXml, Both,      void) \
    X(filenamePrefix,                     "filenamePrefix",                     QStringLiteral("SCAN0000"),    String,    filenamePrefix,                     Xml,   Both,      void) \
    X(scansDirectory,                     "scansDirectory",                     QStringLiteral("000MOUSE"),    String,    scansDirectory,                     Xml,   Both,      void) \
    X(jpegQuality,                        "jpegQuality",                        100,                           Int,       jpegQuality,                        Xml,   Both,      void) \
    X(pngQuality,                         "pngQuality",                         20,                            Int,       pngQuality,                         NoXml, Both,      void) \
    X(selectedFilter,                     "selectedFilter",                     QString(),                     None,      selectedFilter,                     Xml,   Both,      void) \
    X(developerVersion,                   "developerVersion",                   false,                         Bool,      developerVersion,                   Xml,   Both,      void) \
    X(softwareUpdateFrequency,            "softwareUpdateFrequency",            1,                             EnumInt,   softwareUpdateFrequency,            Xml,   Both,      EnumsUi::ESoftwareUpdateFrequency) \
    X(softwareUpdateType,                 "softwareUpdateType",                 0,                             EnumInt,   softwareUpdateType,                 Xml,   Both,      EnumsUi::ESoftwareUpdateType) \
    X(enableSelfRepairing,                "enableSelfRepairing",                true,                          Bool,      enableSelfRepairing,                Xml,   Both,      void) \
    X(updaterUrl,                         "updaterUrl",                         QString(),                     String,    updaterUrl,                         Xml,   Both,      void) \
    X(manualsLink,                        "manualsLink",                        QString(),                     String,    manualsLink,                        NoXml, Program,   void) \
    X(betaUpdates,                        "betaUpdates",                        false,                         Bool,      betaUpdates,                        Xml,   Both,      void) \
    X(betaAdvancedFeatures,               "betaAdvancedFeatures",               false,                         Bool,      betaAdvancedFeatures,               Xml,   Both,      void) \
    X(betaUtilizationLogging,             "betaUtilizationLogging",             false,                         Bool,      betaUtilizationLogging,             Xml,   Both,      void) \
    X(ocrLanguages,                       "ocrLanguages",                       QStringLiteral("English"),     CommaList, ocrLanguages,                       Xml,   Both,      void) \
    X(advancedScanPerformanceSettings,    "advancedScanPerformanceSettings",    false,                         Bool,      advancedScanPerformanceSettings,    Xml,   Both,      void) \
    X(maximumScanMemory,                  "maximumScanMemory",                  -1,                            Int,       maximumScanMemory,                  Xml,   Both,      void) \
    X(dragAndDropAndPasteImageSize,       "dragAndDropAndPasteImageSize",       0,                             Int,       dragAndDropAndPasteImageSize,       Xml,   Both,      void) \
    X(useAlternativeKeysForClipboard,     "useAlternativeKeysForClipboard",     false,                         Bool,      useAlternativeKeysForClipboard,     Xml,   Both,      void) \
    X(enableStartWithSpace,               "enableStartWithSpace",               false,                         Bool,      enableStartWithSpace,               Xml,   Both,      void) \
    X(singleSwipePlugin,                  "singleSwipePlugin",                  QString(),                     String,    singleSwipePlugin,                  Xml,   Program,   void) \
    X(singleSwipeEnabled,                 "singleSwipeEnabled",                 true,                          Bool,      singleSwipeEnabled,                 Xml,   Program,   void) \
    X(singleSwipeTime,                    "singleSwipeTime",                    400,                           Int,       singleSwipeTime,                    Xml,   Both,      void) \
    X(proxyType,                          "proxyType",                          0,                             EnumInt,   proxyType,                          Xml,   Both,      EnumsUi::EProxyType) \
    X(proxyProtocol,                      "proxyProtocol",                      3,                             Int,       proxyProtocol,                      Xml,   Both,      void) \
    X(proxyServerUrl,                     "proxyServerUrl",                     QString(),                     String,    proxyServerUrl,                     Xml,   Both,      void) \
    X(proxyPortNr,                        "proxyPortNr",                        80,                            Int,       proxyPortNr,                        Xml,   Both,      void) \
    X(proxyUseAuth,                       "proxyUseAuth",                       false,                         Bool,      proxyUseAuth,                       Xml,   Both,      void) \
    X(proxyUsername,                      "proxyUsername",                      QString(),                     String,    proxyUsername,                      Xml,   Both,      void) \
    X(proxyPassword,                      "proxyPassword",                      QString(),                     Secret,    proxyPassword,                      Xml,   Both,      void) \
    X(refreshRate,                        "refreshRate",                        35,                            Int,       refreshRate,                        Xml,   Both,      void) \
    X(savePath,                           "savePath",                           QDir::homePath(),              None,      savePath,                           Xml,   Both,      void) \
    X(saveExtension,                      "saveExtension",                      QStringLiteral("png"),         String,    saveExtension,                      Xml,   Both,      void) \
    X(recordingPath,                      "recordingPath",                      QDir::homePath(),              String,    recordingPath,                      Xml,   Both,      void) \
    X(windowPosition,                     "windowPosition",                     QPoint(-1, -1),                Point,     windownPosition,                    Xml,   Both,      void) \
    X(settingsCurrentTab,                 "settingsCurrentTab",                 0,                             Int,       settingsCurrentTab,                 Xml,   Both,      void) \
    X(notifyOnCloseControlWindow,         "notifyOnCloseControlWindow",         true,                          Bool,      notifyOnCloseControlWindow,         Xml,   Both,      void) \
    X(isFirstRun,                         "isFirstRun",                         true,                          Bool,      isFirstRun,                         Xml,   Both,      void) \
    X(defaultPastePluginID,               "defaultPastePluginID",               QString(),                     String,    defaultPastePluginID,               NoXml, Both,      void) \
    X(defaultSharePluginID,               "defaultSharePluginID",               QString(),                     String,    defaultSharePluginID,               NoXml, Both,      void) \
    X(defaultAppsPluginID,                "defaultAppsPluginID",                QString(),                     String,    defaultAppsPluginID,                NoXml, Both,      void) \
    X(fullscreen,                         "fullscreen",                         true,                          Bool,      fullscreen,                         Xml,   Both,      void) \
    X(renderingDelayFactorToDisableAlpha, "renderingDelayFactorToDisableAlpha", 3.0f,                          Float,     renderingDelayFactorToDisableAlpha, Xml,   Both,      void) \
    X(editModeEnableAcceleration,         "editModeEnableAcceleration",         false,                         Bool,      editModeEnableAcceleration,         Xml,   Both,      void) \
    X(scanModeEnableUserGuidance,         "scanModeEnableUserGuidance",         true,                          Bool,      scanModeEnableUserGuidance,         Xml,   Both,      void) \
    X(scanModeEnableDebugItems,           "scanModeEnableDebugItems",           false,                         Bool,      scanModeEnableDebugItems,           Xml,   Both,      void) \
    X(scanModeEnableLiftOffLayer,         "scanModeEnableLiftOffLayer",         true,                          Bool,      scanModeEnableLiftOffLayer,         Xml,   Both,      void) \
    X(scanModeEnableLiftOffAnimation,     "scanModeEnableLiftOffAnimation",     true,                          Bool,      scanModeEnableLiftOffAnimation,     Xml,   Both,      void) \
    X(scannerType,                        "scannerType",                        1,                             EnumInt,   scannerType,                        Xml,   Both,      Enums::EScannerType) \
    X(multipleScansSimulation,            "multipleScansSimulation",            false,                         Bool,      multipleScansSimulation,            Xml,   Both,      void) \
    X(numberOfSimulatedScans,             "multipleScansNumber",                100,                           Int,       numberOfSimulatedScans,             Xml,   Both,      void) \
    X(durationOfSimulatedScan,            "multipleScanDuration",               1000,                          Int,       durationOfSimulatedScan,            Xml,   Both,      void) \
    X(multipleScansResultPath,            "multipleScansResultPath",            QStringLiteral("../multipleScansResults.txt"), String, multipleScansResultPath, Xml, Both,  void) \
    X(disabledPlugins,                    "disabledPlugins",                    QStringLiteral("KYE-ShareWeibo"), WordList, disabledPlugins,                  Xml,   Both,      void) \
    X(mouseID,                            "mouseID",                            QStringLiteral("none"),        String,    mouseID,                            Xml,   Both,      void) \
    X(recordingEnabled,                   "recordingEnabled",                   false,                         Bool,      recordingEnabled,                   Xml,   Both,      void) \
    X(singleSwipePlugin,                  "singleSwipePlugin",                  configVevoVu::noneValue,       String,    singleSwipePlugin,                  Xml,   Extension, void) \
    X(automaticOpenPlugin,                "automaticOpenPlugin",                configVevoVu::noneValue,       String,    automaticOpenPlugin,                Xml,   Extension, void) \
    X(selectedAutomaticOpenPlugin,        "selectedAutomaticOpenPlugin",        QString(),                     String,    selectedAutomaticOpenPlugin,        Xml,   Extension, void) \
    X(selectedSingleSwipePlugin,          "selectedSingleSwipePlugin",          QString(),                     String,    selectedSingleSwipePlugin,          Xml,   Extension, void) \
    X(scanModeEnableGlow,                 "scanModeEnableGlow",                 true,                          Bool,      scanModeEnableGlow,                 Xml,   Extension, void) \
    X(uiVisible,                          "uiVisible",                          true,                          Bool,      uiVisible,                          Xml,   Extension, void) \
    X(wifiScannerName,                    "wifiScannerName",                    QString(),                     String,    wifiScannerName,                    Xml,   Extension, void) \
    X(wirelessAutoDisconnectTimeout,      "wirelessAutoDisconnectTimeout",      1,                             Int,       wirelessAutoDisconnectTimeout,      Xml,   Extension, void)

// Rows here have five columns against the eight of a user row, so a row macro written for one
// table cannot serve the other, and with no edition or xml column the filters for those do not
// apply. The default also fixes the type a key is checked against: false makes loadDefaultSkin a
// bool key, QStringLiteral("def") makes skinName a text key. Each row but the last ends in a
// backslash; a row added at the end needs one put on the row before it.
#define QP_CONFIG_MACHINE_KEYS(X) \
    X(skinName,         "skinName",         QStringLiteral("def"), String, skinName)         \
    X(activeOcr,        "activeOcr",        QString(),             String, activeOcr)        \
    X(activeOcrVersion, "activeOcrVersion", QString(),             String, activeOcrVersion) \
    X(loadDefaultSkin,  "loadDefaultSkin",  false,                 Bool,   loadDefaultSkin)  \
    X(packagePublicKey, "packagePublicKey", QString(),             String, packagePublicKey)
// clang-format on

// Row filters: QP_CONFIG_IN_PROGRAM_##edition(row) keeps the row for the
// program's edition, QP_CONFIG_IN_EXTENSION_##edition(row) for the extensions'.
#define QP_CONFIG_IN_PROGRAM_Both(...) __VA_ARGS__
// Variadic, as are the other filters, because a kept row may hold commas outside parentheses; with
// one named parameter such a row would count as several arguments and fail to expand.
#define QP_CONFIG_IN_PROGRAM_Program(...) __VA_ARGS__
// Leaves no tokens behind, so any separator has to stand inside the filtered argument; a comma
// written after the call would survive the dropped row. This is also what lets singleSwipePlugin
// stand in the table twice with different defaults: the program keeps the Program row, the
// extensions keep the Extension row, and neither edition defines the constant twice. Of 77 rows it
// drops 8, which gives the program its 69.
#define QP_CONFIG_IN_PROGRAM_Extension(...)
// A row marked Both passes this family and the one above, so it is written once and yields a key
// in each edition. A new edition value needs a macro in both families: a pasted name without a
// macro stays an ordinary identifier and breaks the build where the table is expanded.
#define QP_CONFIG_IN_EXTENSION_Both(...) __VA_ARGS__
// Drops the four rows marked Program, which takes the 77 rows to the 73 of the extensions. A key
// moved from Both to Program loses its constant and its accessor in the extensions' edition, so
// code there that names them no longer compiles.
#define QP_CONFIG_IN_EXTENSION_Program(...)
// Keeps the rows that exist for the extensions alone, among them their own singleSwipePlugin,
// whose default is configVevoVu::noneValue.
#define QP_CONFIG_IN_EXTENSION_Extension(...) __VA_ARGS__

// QP_CONFIG_IF_XML_##xml(row) keeps the rows of keys that XML carries.
#define QP_CONFIG_IF_XML_Xml(...) __VA_ARGS__
// Affects the XML key set only: a key such as pngQuality still has its constant, its default and
// its accessor. Together with the edition filter it leaves 62 of the program's 69 keys for XML and
// 67 of the extensions' 73, since manualsLink is both NoXml and Program. The two filters are
// independent, so an XML key set needs both applied.
#define QP_CONFIG_IF_XML_NoXml(...)

// QP_CONFIG_IF_SECRET_##kind(row) keeps the rows of keys kept in the keyring.
#define QP_CONFIG_IF_SECRET_Bool(...)
// One macro per kind, most of them empty, because the preprocessor can select only by pasting a
// name and has no default case. A new kind therefore needs an entry in this family as well as in
// the two accessor families below, even when it is not a secret.
#define QP_CONFIG_IF_SECRET_Int(...)
#define QP_CONFIG_IF_SECRET_EnumInt(...)
// Text alone does not make a key secret: proxyUsername is a String row and stays in the ordinary
// store, while proxyPassword beside it is a Secret row.
#define QP_CONFIG_IF_SECRET_String(...)
#define QP_CONFIG_IF_SECRET_Float(...)
#define QP_CONFIG_IF_SECRET_Point(...)
#define QP_CONFIG_IF_SECRET_CommaList(...)
#define QP_CONFIG_IF_SECRET_WordList(...)
// The single kind that lets its row through, and proxyPassword is the only row that has it.
// Changing that row to String would drop it from the set of secret names without a compile error,
// as both kinds give an accessor returning QString; the value would then be treated like any other
// stored text.
#define QP_CONFIG_IF_SECRET_Secret(...) __VA_ARGS__
// A None key has no typed accessor but is still an ordinary stored value, so it is not listed
// among the secrets.
#define QP_CONFIG_IF_SECRET_None(...)

// The typed accessor of a kind: its declaration inside the class...
#define QP_CONFIG_ACCESSOR_DECL_Bool(name) bool name() const;
// Each declaration carries its own semicolon, so a row macro can expand the whole list inside a
// class body with nothing between the rows. The signature has to match the definition of the same
// kind further down; a return type changed in one place only does not compile.
#define QP_CONFIG_ACCESSOR_DECL_Int(name) int name() const;
// Returns a plain int, not the enumeration type, so the caller does the cast. The signature equals
// that of Int; the two kinds differ in how the definition treats a value that is no number.
#define QP_CONFIG_ACCESSOR_DECL_EnumInt(name) int name() const;
#define QP_CONFIG_ACCESSOR_DECL_String(name) QString name() const;
// Its one row, renderingDelayFactorToDisableAlpha, writes its default as 3.0f; without the suffix
// the QVariant would hold a double and the key's type would change with it.
#define QP_CONFIG_ACCESSOR_DECL_Float(name) float name() const;
#define QP_CONFIG_ACCESSOR_DECL_Point(name) QPoint name() const;
// Shares its return type with WordList, so exchanging the two kinds on a row still compiles but
// changes how stored text is cut into items.
#define QP_CONFIG_ACCESSOR_DECL_CommaList(name) QStringList name() const;
#define QP_CONFIG_ACCESSOR_DECL_WordList(name) QStringList name() const;
// Looks like a String accessor to callers; that the value comes from the keyring does not show in
// the signature.
#define QP_CONFIG_ACCESSOR_DECL_Secret(name) QString name() const;
// Empty, so the accessor column of a None row is never turned into a function: selectedFilter and
// savePath fill that column in, yet no method of either name is declared. The kind must reach the
// paste unexpanded, because Xlib.h defines both None and Bool as macros; handing the column
// through a further macro first would paste the replacement text where that header is included.
#define QP_CONFIG_ACCESSOR_DECL_None(name)

// ...and its definition, for a class with the conversions of ConfigBase.
#define QP_CONFIG_ACCESSOR_DEF_Bool(Class, name, key)                                                        \
    bool Class::name() const                                                                                 \
    {                                                                                                        \
        return variantToBool(get(key, true));                                                                \
    }
// Passing true makes get fall back to the key's default, so an unset jpegQuality arrives here as
// 100 and takes the same conversion as a stored value. Text that is no number throws and does not
// turn into 0, so callers must expect an exception from a plain getter. The definitions are not
// inline: expand them in one source file, not in a header.
#define QP_CONFIG_ACCESSOR_DEF_Int(Class, name, key)                                                         \
    int Class::name() const                                                                                  \
    {                                                                                                        \
        return variantToInt(get(key, true));                                                                 \
    }
// Uses QVariant's own toInt, which gives 0 on failure where variantToInt would throw. For
// scanResolution, nothing stored reads as the default 3, a stored "2" reads as 2, and a stored
// "abc" reads as 0, not as 3. The enumeration is not consulted here, so the result need not be one
// of its values; an out-of-range value can still make get throw.
#define QP_CONFIG_ACCESSOR_DEF_EnumInt(Class, name, key)                                                     \
    int Class::name() const                                                                                  \
    {                                                                                                        \
        return get(key, true).toInt();                                                                       \
    }
// The key argument should be a qualified constant such as configUi::language. In most rows the
// accessor has the same name as the constant, and inside the member function the bare name would
// find the function itself. The conversion does not throw: a stored number comes back as its
// digits, and a value with no text form as an empty string.
#define QP_CONFIG_ACCESSOR_DEF_String(Class, name, key)                                                      \
    QString Class::name() const                                                                              \
    {                                                                                                        \
        return get(key, true).toString();                                                                    \
    }
// Converts strictly, as Int does: a stored text "2.5" reads as 2.5f, while text that is no number
// throws. With nothing stored, the default 3.0f goes through the same conversion.
#define QP_CONFIG_ACCESSOR_DEF_Float(Class, name, key)                                                       \
    float Class::name() const                                                                                \
    {                                                                                                        \
        return variantToFloat(get(key, true));                                                               \
    }
// Two fallbacks differ here: with nothing stored, windowPosition reads as its default (-1, -1),
// but a stored value that is no point reads as (0, 0), which a caller cannot tell from a real
// position at the origin.
#define QP_CONFIG_ACCESSOR_DEF_Point(Class, name, key)                                                       \
    QPoint Class::name() const                                                                               \
    {                                                                                                        \
        return get(key, true).toPoint();                                                                     \
    }
// Items are neither trimmed nor filtered: "English,,German" gives three items with an empty one in
// the middle, and "English, German" gives a second item that begins with a space. Splitting an
// empty text yields one empty item, not an empty list, so a caller cannot use isEmpty() to learn
// that no language is set.
#define QP_CONFIG_ACCESSOR_DEF_CommaList(Class, name, key)                                                   \
    QStringList Class::name() const                                                                          \
    {                                                                                                        \
        return get(key, true).toString().split(QLatin1Char(','), Qt::KeepEmptyParts);                        \
    }
// Hands the splitting to variantToVariantList, which accepts a stored list as well as text, then
// turns each item into text in the same order. The default of disabledPlugins holds no white space
// and gives one item; a text "a b" gives two. An item that itself contains a space survives only
// when the value is stored as a list. The returned list is a temporary, but the range-for keeps it
// alive until the loop ends.
#define QP_CONFIG_ACCESSOR_DEF_WordList(Class, name, key)                                                    \
    QStringList Class::name() const                                                                          \
    {                                                                                                        \
        QStringList items;                                                                                   \
        for (const QVariant& item : variantToVariantList(get(key, true)))                                    \
            items.append(item.toString());                                                                   \
        return items;                                                                                        \
    }
// Forwards to the String definition, since only the place of storage differs and the accessor
// knows nothing of it: the keyring lookup has to happen behind get. A change to the String
// accessor therefore changes this one too.
#define QP_CONFIG_ACCESSOR_DEF_Secret(Class, name, key) QP_CONFIG_ACCESSOR_DEF_String(Class, name, key)
// Must stay empty as long as the matching declaration is empty, because a member function defined
// without being declared in its class does not compile. Code that wants savePath calls get with
// its key and converts the QVariant itself.
#define QP_CONFIG_ACCESSOR_DEF_None(Class, name, key)
