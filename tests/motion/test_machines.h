#pragma once
// The machines the motion tests run on, built in code: a 3-axis inch mill, a 2-axis millimetre
// diameter lathe and a 4-axis millimetre mill with a rotary A axis. Step and direction pins on
// port 1, the switches, probe and index on port 2.
#include "config/machine_config.h"

namespace moltrane::testing {

MachineConfig InchMill3();
MachineConfig MetricLathe2();
MachineConfig MetricMill4();

// Enables input line 18..40 on port 2 at `pin`, active high.
void EnableInput(MachineConfig& config, int line, int pin);
// The emergency stop, the three limits, the probe, the spindle index and a home switch per
// axis, each on its own pin of port 2 (the pins run out after nine lines).
void EnableSwitches(MachineConfig& config);

}  // namespace moltrane::testing
