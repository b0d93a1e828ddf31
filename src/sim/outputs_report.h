#pragma once
// The "Outputs:" line of a simulated run: every enabled output line 1..17 as its section name,
// "=" and 1 when the line is at its active level, 0 when not.
#include <functional>
#include <string>

#include "config/machine_config.h"
#include "sim/sim_machine.h"

namespace moltrane {

std::string OutputsLine(const MachineConfig& config,
                        const std::function<bool(int line)>& line_active);
// As the simulated machine sees the pins now (call it before the shut-down's port reset).
inline std::string OutputsLine(const MachineConfig& config, const SimulatedMachine& sim) {
  return OutputsLine(config, [&sim](int line) { return sim.OutputLineActive(line); });
}

}  // namespace moltrane
