#pragma once
// The line a probe contact appends to the points file.
#include <string>

#include "config/machine_config.h"
#include "motion/step_plan.h"

namespace moltrane {

// Per axis a blank, its letter, a blank and the program position with 6 decimals in a field
// of 9.
std::string ProbePointLine(const MachineConfig& config, const AxisReals& program_position);

}  // namespace moltrane
