#pragma once

#include <QMap>
#include <QSet>
#include <QString>

namespace shell {

// The main-window commands that enabled extensions switch off. Each flag
// holds the set of extensions that currently set it, not a count: an
// extension announced twice is still one extension, so disabling it once
// gives its commands back.
class ExtensionFlags {
public:
    enum Flag : unsigned {
        SaveAs = 1,
        Print = 2,
        Edit = 4,
        Unused = 8,
        ShareMenu = 16,
        CopyImage = 32,
        CopyText = 64,
    };

    ExtensionFlags();

    // Adds or removes `extensionId` under every known flag in `flags`.
    void enable(const QString& extensionId, unsigned flags);
    void disable(const QString& extensionId, unsigned flags);

    // No enabled extension sets the flag.
    bool allows(Flag flag) const;
    int extensionsSetting(Flag flag) const;

private:
    QMap<unsigned, QSet<QString>> m_setBy;
};

} // namespace shell
