/*
 * Brings the machine up before the desktop opens and takes it down after it closes. Startup prints
 * its report while it reads the switches, loads the configuration, opens the ports, restores the
 * position and reads the tool offsets, and it ends with a pause for the operator. Each step relies
 * on state left in the machine by those before it, so their order matters. Shutdown turns the
 * drives off while the ports are still open, then saves the position.
 */
#include "ui/startup.h"

#include <filesystem>

#include "config/configuration_file.h"
#include "config/offset_file.h"
#include "config/position_file.h"
#include "motion/latency_report.h"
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

// The configuration load with the variables it holds replacing the store, then the ports.
bool Headless(const StartupSwitches& switches) {
  // A headless run opens the port backend as if the simulator were forced, makes the ini read-only
  // and skips the position save at shutdown.
  return switches.headless != StartupSwitches::Headless::None;
}

bool LoadConfigurationStep(Machine& machine, const StartupSwitches& switches,
                           PortBackendControl& backend, StartupOutcome& outcome) {
  // With the count at zero first, a load that stops before setting it leaves no axes configured.
  machine.config.General.NumberOfAxes = 0;
  machine.vars.load_switch = true;
  machine.vars.merge_switch = false;
  const ResultCode result = LoadConfiguration(machine.config.ConfigFileName, machine.config_parts);
  // Switched off before the result is tested, so a failed load does not leave the store in load
  // mode.
  machine.vars.load_switch = false;
  if (result != ResultCode::Ok) {
    machine.reporter.Trace("Problem, loading: " + machine.config.ConfigFileName);
    ReportInverseLine(machine.reporter, "ERROR! " + machine.problem.Text());
    outcome.colour_menus = true;  // every display this runs on shows colour
    return false;
  }
  outcome.colour_menus = !machine.config.General.Monochrome;
  // The backend has to be open before its registers are handed over, and the ports need those
  // registers before they are initialised. A failed load returns above, so none of this happens
  // then.
  backend.Open(switches.force_simulator || Headless(switches), machine.reporter);
  machine.ports.SetRegisters(backend.Registers());
  machine.ports.InitPorts();
  machine.reporter.ReportLine("Ports initialized.  OK to power-up drives...");
  return true;
}

// A file named on the command line wins over the configured one. If the switch came without a
// name, the configuration decides, and with Load_Tooling off as well the step ends without a
// report.
void ToolOffsetStep(Machine& machine, const StartupSwitches& switches) {
  std::string name;
  if (switches.tool_file_requested && !switches.tool_file.empty()) {
    name = switches.tool_file;
  } else if (machine.config.General.Load_Tooling) {
    name = machine.config.ToolFilePath;
  } else {
    return;
  }
  Reporter& reporter = machine.reporter;
  reporter.ReportText("Reading tool offsets from: " + name + "...");
  const ResultCode result =
      OpenOffsetFile(name, machine.config_parts, machine.tools, machine.fixtures);
  if (result == ResultCode::Ok) {
    reporter.ReportLine("done.");
  } else if (result == ResultCode::Warning) {
    reporter.ReportLine("WARNING! " + machine.problem.Text());
  } else {
    // Ends the "Reading tool offsets" line first, so that the inverse video covers only the
    // problem text.
    reporter.ReportLine("");
    ReportInverseLine(reporter, "PROBLEM! " + machine.problem.Text());
  }
}

}  // namespace

// A quick start does not wait at all, a run that is not verbose pauses for up to 15 seconds, and a
// verbose one waits for a key. Both waits are given the shut-down request.
void ClosingPause(Machine& machine, const StartupSwitches& switches, ConsoleInput& input) {
  if (switches.quick_start) return;
  if (!machine.config.General.Verbose) {
    input.Pause(kQuietPauseMs, machine.shutdown);
    return;
  }
  Console& console = machine.reporter.GetConsole();
  // The tip is printed only while the report has left room for it: at row 17 it appears, at row 18
  // it does not. The day of the month selects it.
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
  // The debug switch is looked up ahead of the full argument scan, so that tracing is already set
  // for the reports that come before it.
  switches.TraceEnabled = HasDebugSwitch(args);
  reporter.trace_enabled = switches.TraceEnabled;

  ReportTitle(reporter, machine.wall_clock.Now());
  ReportFreeMemory(reporter, devices.facts);
  ReportMathUnit(reporter);
  ReportParallelPorts(reporter, devices.facts);

  const std::filesystem::path program(program_path);
  machine.config.ProgramDirectory = program.parent_path().string();
  machine.config.ProgramBaseName = program.stem().string();
  // The default name is in place before the arguments are examined, since the examination works
  // with the same ConfigFileName.
  machine.config.ConfigFileName = DefaultConfigFileName(program_path);
  ExamineArguments(args, switches, machine.config.ConfigFileName, reporter);
  machine.state.NoPositionSave = switches.no_position_save;
  machine.ini.SetReadOnly(Headless(switches));

  // A failed load does not end the startup: the later steps still run, and the caller learns of
  // the failure from the outcome.
  outcome.configuration_loaded =
      LoadConfigurationStep(machine, switches, devices.backend, outcome);
  // Comes after the load because that step sets colour_menus on success and on failure alike, and
  // would overwrite the forced choice.
  if (switches.forced_monochrome) outcome.colour_menus = false;

  ApplyDefaultFeed(machine);

  RestorePosition(machine.config_parts, machine.tools, machine.fixtures);
  // The tools and fixtures are cleared after the position restore, which is given the same tables,
  // and before ToolOffsetStep, which would otherwise have its freshly read offsets wiped.
  ClearTools(machine.tools, machine.modal);
  ClearFixtures(machine.fixtures, machine.modal);
  devices.backend.AfterPositionRestore(machine.state);

  ToolOffsetStep(machine, switches);

  ReportPentiumTimer(reporter, machine.config.General);
  MeasureTimingLatency(reporter, machine.time_base);

  if (!switches.check_only) ClosingPause(machine, switches, devices.input);
  return outcome;
}

void RunShutdown(Machine& machine, PortBackendControl& backend,
                 const StartupSwitches& switches) {
  Reporter& reporter = machine.reporter;
  reporter.ui_active = false;
  machine.time_base.RestoreTimer();
  // Initialising the ports and switching the drive enables off both have to reach the hardware, so
  // they come before the backend is closed.
  machine.ports.InitPorts();
  machine.drive.SetDriveEnables(false);
  backend.Close();
  Console& console = reporter.GetConsole();
  console.Write(kTitleText);
  console.EndLine();
  console.EndLine();
  // A headless run leaves the configuration file as it found it.
  if (!Headless(switches)) SavePosition(machine.config_parts);
  machine.vars.ClearVariables();
  reporter.ReportLine("");
  reporter.ReportLine("Exited Moltrane normally: " + DateTimeText(machine.wall_clock.Now()));
}

}  // namespace moltrane
