#pragma once

#include <QByteArray>

namespace Skin {

// Whether `bytes` are a resource pack (Qt's binary resource form) that Qt's
// resource loader may be given: its header, its tree of folders and files,
// their names and their data all lie inside the bytes, every folder's
// children come after it and belong to it alone, every name below the root
// is one entry (no "", ".", ".." or slash), and no compressed file declares
// more than kMaxPackFileBytes. The loader itself trusts every offset and
// size it reads.
bool isSoundResourcePack(const QByteArray& bytes);

constexpr quint64 kMaxPackFileBytes = 64u << 20;

} // namespace Skin
