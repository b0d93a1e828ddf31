#include "app/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/system_facts.h"
#include "platform/wall_clock.h"
#include "app/headless_main.h"
#include "report/scripted_operator.h"
#include "run/headless_operator.h"
#include "run/machine.h"
#include "ui/command_line.h"
#include "ui/startup.h"

namespace moltrane {

namespace {
constexpr int kExitConfigurationFailed = 2;
}

int RunProgram(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  StartupSwitches switches;
  {
    // --help and --version answer before anything else is written or opened.
    StartupSwitches probe;
    for (const std::string& arg : args) {
      if (arg == "--help" || arg == "-h") probe.help = true;
      if (arg == "--version") probe.version = true;
    }
    if (probe.help) {
      std::fputs(kUsageText, stdout);
      return 0;
    }
    if (probe.version) {
      std::puts("Moltrane 4.01 for Linux");
      return 0;
    }
  }

  const bool headless = HasHeadlessSwitch(args);
  // A headless run keeps standard output for its results: the report goes to standard error.
  StreamConsole console(headless ? stderr : stdout);
  SystemWallClock wall_clock;
  ScriptedOperator quiet_operator;  // replaced by the full-screen operator when it exists
  HeadlessOperator headless_operator(stderr);
  Machine machine(console, wall_clock, headless ? static_cast<Operator&>(headless_operator) : quiet_operator);
  InstallShutdownSignals(machine.shutdown);

  LinuxSystemFacts facts;
  TerminalConsoleInput input;
  StartupDevices devices{facts, input};
  const StartupOutcome outcome = RunStartup(machine, args, argv[0], switches, devices);
  if (headless) {
    const int status = RunHeadlessSwitches(machine, switches, outcome.configuration_loaded);
    RunShutdown(machine);
    RemoveShutdownSignals();
    return status;
  }
  RunShutdown(machine);
  RemoveShutdownSignals();
  if (switches.check_only && !outcome.configuration_loaded) return kExitConfigurationFailed;
  return 0;
}

}  // namespace moltrane
