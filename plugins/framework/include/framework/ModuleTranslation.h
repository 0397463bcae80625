#pragma once

#include <QString>

// The extension's own translations, in its resources under `folder`, for the
// interface language: installed while the module has a live extension
// object. The translator reads the module's resource data in place, so it is
// removed before the host can unload the library.
namespace ModuleTranslation {

void acquire(const QString& folder);
void release();

} // namespace ModuleTranslation
