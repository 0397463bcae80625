#pragma once

#include <functional>
#include <memory>

namespace rendering {

class BlenderAbstract;

// Builds the blender that places frames in a Qt graphics scene. It lives with
// the application's Qt modules, which install it while the program starts,
// so the engine's factory needs no Qt Widgets. extendedPainter selects the
// extended painter (painter type 3 rather than 2).
using BlenderQtBuilder
    = std::function<std::shared_ptr<BlenderAbstract>(bool extendedPainter, bool highlightingOn)>;

// Installs the builder BlenderFactory::create() uses for painter types 2 and
// 3 and returns the one installed before; an empty function removes it.
// Thread-safe.
BlenderQtBuilder setBlenderQtBuilder(BlenderQtBuilder builder);
// The builder installed now, empty when there is none.
BlenderQtBuilder blenderQtBuilder();

} // namespace rendering
