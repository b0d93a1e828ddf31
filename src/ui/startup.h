#pragma once
// Start-up, from the command line to the main loop, and shut-down, from the end of the main loop
// to the exit. Both write the plain console report.
#include <string>
#include <vector>

#include "platform/console_input.h"
#include "platform/system_facts.h"
#include "run/machine.h"
#include "run/port_backend_control.h"
#include "ui/command_line.h"

namespace moltrane {

struct StartupDevices {
  SystemFacts& facts;
  ConsoleInput& input;
  PortBackendControl& backend;
};

struct StartupOutcome {
  bool configuration_loaded = false;
  bool colour_menus = true;
};

// Steps 2 to 18 of start-up: the report, the switches, the configuration, the ports, the
// position, the tool offsets, the timing check and the closing pause.
// A headless run (-VERIFY, -SIMULATE) opens only the simulated machine and writes no file.
StartupOutcome RunStartup(Machine& machine, const std::vector<std::string>& args,
                          const std::string& program_path, StartupSwitches& switches,
                          StartupDevices& devices);

// Outputs to a safe state, position saved, the exit line. Runs on every way out.
void RunShutdown(Machine& machine, PortBackendControl& backend,
                 const StartupSwitches& switches);

// The closing pause of the report: tip, "<Press a key>" and a key, or a timed pause.
void ClosingPause(Machine& machine, const StartupSwitches& switches, ConsoleInput& input);

}  // namespace moltrane
