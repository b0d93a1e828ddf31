#include "ui/startup.h"

#include "report/time_text.h"
#include "ui/startup_report.h"
#include "ui/tip_of_day.h"

namespace moltrane {

namespace {

constexpr int kTipRowLimit = 18;
constexpr int kQuietPauseMs = 15000;

// Inverse-video report line (warnings and errors of the report).
void ReportInverseLine(Reporter& reporter, const std::string& text) {
  reporter.SetInverse(true);
  reporter.ReportLine(text);
  reporter.SetInverse(false);
}

bool LoadConfigurationStep(Machine& machine, StartupOutcome& outcome) {
  machine.config.General.NumberOfAxes = 0;
  machine.problem.Set("Error opening " + machine.config.ConfigFileName + ".");
  machine.reporter.Trace("Problem, loading: " + machine.config.ConfigFileName);
  ReportInverseLine(machine.reporter, "ERROR! " + machine.problem.Text());
  outcome.colour_menus = true;
  return false;
}

}  // namespace

void ClosingPause(Machine& machine, const StartupSwitches& switches, ConsoleInput& input) {
  if (switches.quick_start) return;
  if (!machine.config.General.Verbose) {
    input.Pause(kQuietPauseMs, machine.shutdown);
    return;
  }
  Console& console = machine.reporter.GetConsole();
  if (console.Row() < kTipRowLimit) {
    const auto tip = TipOfTheDay(machine.wall_clock.Now().day);
    if (!tip.empty()) {
      console.EndLine();
      console.Write("TIP OF THE DAY:");
      console.EndLine();
      for (const std::string& line : tip) {
        console.Write(line);
        console.EndLine();
      }
    }
  }
  machine.reporter.ReportLine("");
  machine.reporter.ReportLine("<Press a key>");
  input.WaitForKey(machine.shutdown);
}

StartupOutcome RunStartup(Machine& machine, const std::vector<std::string>& args,
                          const std::string& program_path, StartupSwitches& switches,
                          StartupDevices& devices) {
  StartupOutcome outcome;
  Reporter& reporter = machine.reporter;
  reporter.ui_active = false;
  switches.TraceEnabled = HasDebugSwitch(args);
  reporter.trace_enabled = switches.TraceEnabled;

  ReportTitle(reporter, machine.wall_clock.Now());
  ReportFreeMemory(reporter, devices.facts);
  ReportMathUnit(reporter);
  ReportParallelPorts(reporter, devices.facts);

  machine.config.ConfigFileName = DefaultConfigFileName(program_path);
  ExamineArguments(args, switches, machine.config.ConfigFileName, reporter);
  machine.state.NoPositionSave = switches.no_position_save;
  if (switches.forced_monochrome) outcome.colour_menus = false;

  outcome.configuration_loaded = LoadConfigurationStep(machine, outcome);

  if (!switches.check_only) ClosingPause(machine, switches, devices.input);
  return outcome;
}

void RunShutdown(Machine& machine) {
  Reporter& reporter = machine.reporter;
  reporter.ui_active = false;
  Console& console = reporter.GetConsole();
  console.Write(kTitleText);
  console.EndLine();
  console.EndLine();
  machine.vars.ClearVariables();
  reporter.ReportLine("");
  reporter.ReportLine("Exited Moltrane normally: " + DateTimeText(machine.wall_clock.Now()));
}

}  // namespace moltrane
