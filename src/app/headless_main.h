#pragma once
// The -VERIFY and -SIMULATE runs after the start-up: always the simulated machine on the virtual
// clock, whatever the configuration names, so a headless run can never enable a real drive.
#include "run/machine.h"
#include "sim/port_backend.h"
#include "ui/command_line.h"

namespace moltrane {

// The exit status: 0 the program end was reached, 1 the run stopped, 2 a bad command line or a
// configuration that did not load. `hardware` was opened on the simulated machine.
int RunHeadlessSwitches(Machine& machine, PortHardware& hardware, const StartupSwitches& switches,
                        bool configuration_loaded);

}  // namespace moltrane
