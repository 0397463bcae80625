#pragma once

#include <memory>

namespace Utilities {
class ConfigCore;
class ConfigVis;
} // namespace Utilities

namespace Core {

// The program's own Core and Visualizer sets, opened on each call with an
// empty profile name, so every read comes from the base settings store as it
// is then (or the key's default), whatever profile the configuration manager
// has selected. The chain's components are configured from these.
std::shared_ptr<Utilities::ConfigCore> processCoreSet();
std::shared_ptr<Utilities::ConfigVis> processVisSet();

} // namespace Core
