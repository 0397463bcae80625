#pragma once

#include <QString>

class QIODevice;

namespace shell {

// The digest the firmware manifest gives for `name`: its lines are
// "<64 hexadecimal digits>  <file name>" as sha256sum writes them (a "*"
// before the name marks binary mode), each read up to 4,096 bytes. Lower
// case; empty when no line names the file.
QString digestInManifest(QIODevice& manifest, const QString& name);

} // namespace shell
