/*
 * Holds the settings of one skin as plain strings and one flag, with no parsing or checking of its
 * own. A macro writes the setter, the const getter and the private field of each text, so a new
 * text needs one more macro line and nothing else here. Each field has an initial value, so an
 * object that nobody has filled in can already be read.
 */
#pragma once

#include "veneer/VeneerExport.h"

#include <QString>

// The parsed description of one skin ("description.xml" with the root
// "skin"): texts, links and ids, with the defaults a missing tag leaves.
class VENEER_EXPORT SkinMetaInfo {
public:
// Each use ends inside a private section, so a member declared after it is private unless a new
// access label comes first. `initial` must be a string literal, because QStringLiteral takes
// nothing else. For example, (Version, version, "") gives setVersion, getVersion and the field
// version. The getter returns a reference into the object: it lasts only as long as the object and
// shows what a later set call stores.
#define QP_SKIN_TEXT_FIELD(Stem, field, initial)                                                             \
public:                                                                                                      \
    void set##Stem(const QString& value)                                                                     \
    {                                                                                                        \
        field = value;                                                                                       \
    }                                                                                                        \
    const QString& get##Stem() const                                                                         \
    {                                                                                                        \
        return field;                                                                                        \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    QString field = QStringLiteral(initial);

    QP_SKIN_TEXT_FIELD(ResourceDir, resourceDir, "")
    QP_SKIN_TEXT_FIELD(MoreExtensionsLink, moreExtensionsLink, "")
    QP_SKIN_TEXT_FIELD(ManualsLink, manualsLink, "")
    QP_SKIN_TEXT_FIELD(MoreInfoLink, moreInfoLink, "")
    QP_SKIN_TEXT_FIELD(SupportedHardwareLink, supportedHardwareLink, "")
    QP_SKIN_TEXT_FIELD(ErrorsLink, errorsLink, "")
    QP_SKIN_TEXT_FIELD(AboutText, aboutText, "")
    QP_SKIN_TEXT_FIELD(WindowTitle, windowTitle, "")
    QP_SKIN_TEXT_FIELD(HelpVersion, helpVersion, "")
    QP_SKIN_TEXT_FIELD(ModulesListWin, modulesListWin, "")
    QP_SKIN_TEXT_FIELD(ModulesListMac, modulesListMac, "")
    QP_SKIN_TEXT_FIELD(Locales, locales, "")
    QP_SKIN_TEXT_FIELD(WinMenu, winMenu, "")
    QP_SKIN_TEXT_FIELD(Disclaimer, disclaimer, "")

public:
    void setHelpCdOnline(bool value)
    {
        helpCdOnline = value;
    }
    bool getHelpCdOnline() const
    {
        return helpCdOnline;
    }

private:
    // Written by hand, since the macro makes QString fields only.
    bool helpCdOnline = false;

    QP_SKIN_TEXT_FIELD(Id, id, "")
    QP_SKIN_TEXT_FIELD(Company, company, "")
    QP_SKIN_TEXT_FIELD(ActiveOcr, activeOcr, "")
    QP_SKIN_TEXT_FIELD(ActiveOcrVersion, activeOcrVersion, "")
    QP_SKIN_TEXT_FIELD(ApiVersion, apiVersion, "1.0")
    QP_SKIN_TEXT_FIELD(Version, version, "")
    QP_SKIN_TEXT_FIELD(BuildNumber, buildNumber, "1")
#undef QP_SKIN_TEXT_FIELD
};
