#pragma once

#include "render/blend/BlenderNull.h"

#include <vector>

namespace qualitytrack_test {

// Keeps every command posted to it; does nothing else.
class RecordingBlender : public rendering::BlenderNull {
public:
    std::vector<rendering::Command> commands;

    void addCommand(const rendering::Command& command) override { commands.push_back(command); }
};

} // namespace qualitytrack_test
