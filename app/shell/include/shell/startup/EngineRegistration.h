#pragma once

namespace shell {

// Registers what the engine facade is built from, before its first use: the
// core factory over the engine's catalogue of processing chains, the OCR
// machine, the Qt blender for chains without OpenGL and the GPU undistorter.
// Without this the facade runs over a core that has no scanner layer.
void registerEngineParts();

} // namespace shell
