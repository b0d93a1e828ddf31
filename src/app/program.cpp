#include "app/program.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/hardware_backend.h"
#include "app/desktop_main.h"
#include "app/headless_main.h"
#include "app/key_check_main.h"
#include "motion/spindle_speed.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/key_queue.h"
#include "platform/system_facts.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "platform/speaker_console.h"
#include "report/operator_switch.h"
#include "run/headless_operator.h"
#include "run/machine.h"
#include "sim/platform_section.h"
#include "sim/port_backend.h"
#include "sim/sim_settings.h"
#include "ui/command_line.h"
#include "ui/startup.h"

namespace moltrane {

namespace {

constexpr int kExitConfigurationFailed = 2;

// --help and --version answer before anything else is written or opened.
bool AnswerInformationSwitches(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsageText, stdout);
      return true;
    }
    if (arg == "--version") {
      std::puts("Moltrane 4.01 for Linux");
      return true;
    }
  }
  return false;
}

// The executable's own path: its folder holds the default configuration and tool files.
std::string ProgramPath(const char* argv0) {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(argv0) : exe.string();
}

}  // namespace

int RunProgram(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (AnswerInformationSwitches(args)) return 0;

  // A headless run keeps standard output for its results (the report goes to standard error),
  // runs on the virtual clock, so its estimate is the same on every PC, and answers by rule.
  const bool headless = HasHeadlessSwitch(args);
  StreamConsole console(headless ? stderr : stdout);
  SystemWallClock wall_clock;
  std::unique_ptr<TickSource> ticks;
  if (headless) ticks = std::make_unique<VirtualTickSource>(1);
  else ticks = std::make_unique<MonotonicTickSource>();
  KeyQueue keys;
  // The start-up report answers on the console, as a headless run does; the desktop answers on
  // the screen while it is up.
  HeadlessOperator console_operator(stderr);
  console_operator.SetClock(ticks.get());
  OperatorSwitch oper(console_operator);
  // A headless run has nobody to hear a tone: it rings no terminal's bell.
  ConsoleSpeaker console_speaker;
  SilentSpeaker silent_speaker;
  Speaker& speaker = headless ? static_cast<Speaker&>(silent_speaker) : console_speaker;

  // The machine starts on the simulated registers; start-up moves it to the backend it opens.
  SimulatedPorts sim_ports;
  Machine machine({console, wall_clock, oper, *ticks, sim_ports, speaker});
  PortHardware hardware(machine.config, *ticks, sim_ports, &keys);
  AttachPlatformSettings(machine.config, hardware.settings);
  AttachSimSettings(machine.config, hardware.sim_settings);
  // The spindle speed controller and speed map join the configuration's hooks after the
  // variable store, whose section stays the last one written.
  machine.spindle_speed.Attach(machine.config, machine.ports, machine.ini);
  HardwareBackend backend(machine, hardware);
  InstallShutdownSignals(machine.shutdown);

  LinuxSystemFacts facts;
  TerminalConsoleInput input;
  StartupDevices devices{facts, input, backend};
  StartupSwitches switches;
  const StartupOutcome outcome =
      RunStartup(machine, args, ProgramPath(argv[0]), switches, devices);
  int status = 0;
  if (headless) {
    status = RunHeadlessSwitches(machine, hardware, switches, outcome.configuration_loaded);
  } else if (switches.key_check) {
    RunKeyCheckSwitch(machine);
    if (!outcome.configuration_loaded) status = kExitConfigurationFailed;
  } else if (switches.check_only) {
    if (!outcome.configuration_loaded) status = kExitConfigurationFailed;
  } else {
    RunDesktop(machine, oper, {console_speaker, facts, *ticks, hardware.settings}, switches, outcome.configuration_loaded);
  }
  RunShutdown(machine, backend, switches);
  RemoveShutdownSignals();
  return status;
}

}  // namespace moltrane
