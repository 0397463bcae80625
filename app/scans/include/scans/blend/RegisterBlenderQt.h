#pragma once

namespace rendering {

// Installs the Qt scene blender as the engine blender factory's builder for
// painter types 2 and 3. Call once while the program starts.
void registerBlenderQt();

} // namespace rendering
