/*
 * Looks up one fixed file name in a manifest made of arbitrary bytes and checks the form and
 * origin of any digest returned.
 */
#include "ShellFuzzEntries.h"

#include "shell/controller/FirmwareManifest.h"

#include <QBuffer>
#include <QByteArray>

namespace qpfuzz {

bool firmwareManifest(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer manifest(&bytes);
    manifest.open(QIODevice::ReadOnly);
    const QString digest = shell::digestInManifest(manifest, QStringLiteral("quillpad_firmware_10.bin"));
    // Finding no digest is a valid outcome for any input.
    if (digest.isEmpty())
        return true;
    // The input is lowered too, since it may spell the digest in capitals.
    return digest.size() == 64 && digest == digest.toLower() && bytes.toLower().contains(digest.toLatin1());
}

} // namespace qpfuzz
