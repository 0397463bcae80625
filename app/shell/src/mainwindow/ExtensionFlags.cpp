#include "shell/mainwindow/ExtensionFlags.h"

namespace shell {

namespace {

const unsigned kFlags[] = {ExtensionFlags::SaveAs, ExtensionFlags::Print, ExtensionFlags::Edit,
    ExtensionFlags::Unused, ExtensionFlags::ShareMenu, ExtensionFlags::CopyImage, ExtensionFlags::CopyText};

} // namespace

ExtensionFlags::ExtensionFlags()
{
    for (unsigned flag : kFlags)
        m_setBy.insert(flag, QSet<QString>());
}

void ExtensionFlags::enable(const QString& extensionId, unsigned flags)
{
    for (auto it = m_setBy.begin(); it != m_setBy.end(); ++it) {
        if (flags & it.key())
            it.value().insert(extensionId);
    }
}

void ExtensionFlags::disable(const QString& extensionId, unsigned flags)
{
    for (auto it = m_setBy.begin(); it != m_setBy.end(); ++it) {
        if (flags & it.key())
            it.value().remove(extensionId);
    }
}

bool ExtensionFlags::allows(Flag flag) const
{
    return extensionsSetting(flag) == 0;
}

int ExtensionFlags::extensionsSetting(Flag flag) const
{
    return m_setBy.value(flag).size();
}

} // namespace shell
