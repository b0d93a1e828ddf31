#pragma once
// The -VERIFY and -SIMULATE runs after the start-up: always the simulated machine on the virtual
// clock, whatever the configuration names, so a headless run can never enable a real drive.
#include "run/machine.h"
#include "sim/sim_settings.h"
#include "ui/command_line.h"

namespace moltrane {

// The exit status: 0 the program end was reached, 1 the run stopped, 2 a bad command line or a
// configuration that did not load.
// `sim_settings` are the simulator's settings the configuration load read (the start-up's port
// hardware holds them); null: the simulator's defaults.
int RunHeadlessSwitches(Machine& machine, const StartupSwitches& switches, bool configuration_loaded,
                        const SimSettings* sim_settings = nullptr);

}  // namespace moltrane
