#pragma once
// The machines the motion tests run on, built in code: a 3-axis inch mill, a 2-axis millimetre
// diameter lathe and a 4-axis millimetre mill with a rotary A axis. Step and direction pins on
// port 1, the switches, probe and index on port 2.
#include "config/machine_config.h"

namespace moltrane::testing {

MachineConfig InchMill3();
MachineConfig MetricLathe2();
MachineConfig MetricMill4();

// Enables input line 18..40 at `port` and `pin`, active high.
void EnableInput(MachineConfig& config, int line, int port, int pin);
// The emergency stop, the three limits, the probe and the spindle index on port 2, a home
// switch per axis on port 3; the spindle and drive enable outputs on port 3.
void EnableSwitches(MachineConfig& config);

}  // namespace moltrane::testing
