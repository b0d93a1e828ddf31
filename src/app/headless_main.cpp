#include "app/headless_main.h"

#include <cstdio>

#include "platform/tick_source.h"
#include "run/headless_run.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"

namespace moltrane {

int RunHeadlessSwitches(Machine& machine, const StartupSwitches& switches, bool configuration_loaded) {
  const bool simulate = switches.headless == StartupSwitches::Headless::Simulate;
  if (switches.headless_misused || switches.headless_program.empty() || (!switches.moves_file.empty() && !simulate)) {
    std::fputs("Usage: moltrane CONFIG.INI -VERIFY PROGRAM | -SIMULATE PROGRAM [-MOVES FILE]\n", stderr);
    return kHeadlessBadStart;
  }
  if (!configuration_loaded || !machine.config.Valid()) {
    std::fprintf(stderr, "The configuration did not load: %s\n", machine.problem.Text().c_str());
    return kHeadlessBadStart;
  }
  VirtualTickSource ticks{1};
  SimulatedPorts ports;
  SimSettings settings;  // the simulator's own section was read by the start-up's hardware
  SimulatedMachine sim(machine.config, settings, ticks, ports);
  SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                       [&](int axis) { return sim.TablePosition(axis); },
                       [&] { return sim.ViolationCount(); }};
  HeadlessRequest request;
  request.mode = simulate ? HeadlessMode::Simulate : HeadlessMode::Verify;
  request.program = switches.headless_program;
  request.moves_file = switches.moves_file;
  return RunHeadless(machine, ticks, ports, table, request, stdout, stderr);
}

}  // namespace moltrane
