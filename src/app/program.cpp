#include "app/program.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/hardware_backend.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/key_queue.h"
#include "platform/system_facts.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "report/scripted_operator.h"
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

  StreamConsole console(stdout);
  SystemWallClock wall_clock;
  MonotonicTickSource ticks;
  KeyQueue keys;
  ScriptedOperator quiet_operator;  // until the full-screen operator exists
  Machine machine(console, wall_clock, quiet_operator, ticks);
  PortHardware hardware(machine.config, ticks, &keys);
  AttachPlatformSettings(machine.config, hardware.settings);
  AttachSimSettings(machine.config, hardware.sim_settings);
  HardwareBackend backend(machine, hardware);
  InstallShutdownSignals(machine.shutdown);

  LinuxSystemFacts facts;
  TerminalConsoleInput input;
  StartupDevices devices{facts, input, backend};
  StartupSwitches switches;
  const StartupOutcome outcome = RunStartup(machine, args, ProgramPath(argv[0]), switches, devices);
  RunShutdown(machine, backend);
  RemoveShutdownSignals();
  if (switches.check_only && !outcome.configuration_loaded) return kExitConfigurationFailed;
  return 0;
}

}  // namespace moltrane
