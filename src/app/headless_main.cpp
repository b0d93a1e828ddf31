/*
 * Checks the command line, the configuration and the backend in that order, then runs the program
 * through RunHeadless. A failed check writes its reason to standard error and returns
 * kHeadlessBadStart before the program is touched.
 */
#include "app/headless_main.h"

#include <cstdio>

#include "run/headless_run.h"

namespace moltrane {

int RunHeadlessSwitches(Machine& machine, PortHardware& hardware, const StartupSwitches& switches,
                        bool configuration_loaded) {
  const bool simulate = switches.headless == StartupSwitches::Headless::Simulate;
  // A moves file needs -SIMULATE, while a plot file goes with either mode: -VERIFY P -PLOT F
  // passes, -VERIFY P -MOVES F is refused. The two files cannot both be "-".
  if (switches.headless_misused || switches.headless_program.empty() ||
      (!switches.moves_file.empty() && !simulate) ||
      (switches.moves_file == "-" && switches.plot_file == "-")) {
    std::fputs("Usage: moltrane CONFIG.INI -VERIFY PROGRAM | -SIMULATE PROGRAM [-MOVES FILE] [-PLOT FILE]\n",
               stderr);
    return kHeadlessBadStart;
  }
  if (!configuration_loaded || !machine.config.Valid()) {
    std::fprintf(stderr, "The configuration did not load: %s\n",
                 machine.problem.Text().c_str());
    return kHeadlessBadStart;
  }
  if (!hardware.Simulated()) {  // the start-up forces the simulator; never step a real machine
    std::fputs("A headless run needs the simulated machine.\n", stderr);
    return kHeadlessBadStart;
  }
  SimulatedMachine& sim = hardware.machine;
  // The callbacks hold `sim` by reference; it is part of `hardware`, which outlives the run.
  SimulatedTable table{[&](const AxisReals& at) { sim.Wire(at); },
                       [&](int axis) { return sim.TablePosition(axis); },
                       [&] { return sim.ViolationCount(); },
                       [&](int line) { return sim.OutputLineActive(line); }};
  HeadlessRequest request;
  request.mode = simulate ? HeadlessMode::Simulate : HeadlessMode::Verify;
  request.program = switches.headless_program;
  request.moves_file = switches.moves_file;
  request.plot_file = switches.plot_file;
  return RunHeadless(machine, table, request, stdout, stderr);
}

}  // namespace moltrane
