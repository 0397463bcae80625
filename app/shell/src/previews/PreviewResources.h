#pragma once

namespace shell {

// Registers the pictures of the preview widgets and the tray icon, which
// live in this static library; safe to call any number of times.
void initPreviewResources();

} // namespace shell
