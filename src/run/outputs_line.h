#pragma once
// The "Outputs:" line of a simulated run: every enabled output line 1..17 as its section name,
// "=" and 1 when the line is at its active level, 0 when not, as `line_active` tells (in a
// simulated run: the simulated machine, asked before the shut-down's port reset).
#include <functional>
#include <string>

#include "config/machine_config.h"

namespace moltrane {

std::string OutputsLine(const MachineConfig& config,
                        const std::function<bool(int line)>& line_active);

}  // namespace moltrane
