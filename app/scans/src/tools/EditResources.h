#pragma once

// Registers the edit scene's pictures (panel, cursors, rotation arrow);
// a static library's resources are not registered on their own.
void initEditModeResources();
