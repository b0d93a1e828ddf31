/*
 * Builds the full-screen desktop as a chain of local objects, runs its session to the end, then
 * gives the operator and the speaker back to the console. Each object holds on to ones built
 * before it, so the order of construction is the order of dependency. DesktopCommands carries out
 * the session's actions by passing them to help, the shell, the modules or the port monitor. Help
 * and shell runs end in a result code, and one other than Ok goes through ReportProblem to the
 * operator currently in use.
 */
#include "app/desktop_main.h"

#include <string>

#include "app/desktop_terminal.h"
#include "platform/port_device_guard.h"
#include "platform/print_channel.h"
#include "platform/process_launcher.h"
#include "report/report_problem.h"
#include "tui/event_loop.h"
#include "tui/open_held_keys.h"
#include "tui/palette.h"
#include "tui/text_screen.h"
#include "tui/window_stack.h"
#include "ui/desktop_programs.h"
#include "ui/help_command.h"
#include "ui/jog_entry.h"
#include "ui/jog_mode.h"
#include "ui/screen_operator.h"
#include "ui/module_commands.h"
#include "ui/spindle_speed_module.h"
#include "ui/shell_command.h"
#include "ui/status_display.h"
#include "ui/toolpath_preview.h"
#include "ui/toolpath_preview_module.h"

namespace moltrane {

namespace {

// Built anew for each report, so a change of Verbose or of dry verification during the session
// counts from the next problem on.
ProblemSettings SettingsOf(const Machine& m) {
  return ProblemSettings{m.config.General.Verbose, m.config.General.StopOnIllegalCodes, m.run.DryVerify()};
}

class DesktopCommands final : public DesktopActions {
 public:
  DesktopCommands(Machine& machine, HelpBrowser& help, ShellCommand& shell, StatusDisplay& status,
                  ModuleCommands& modules)
      : m_(machine), help_(help), shell_(shell), status_(status), modules_(modules) {}

  void ShowHelp(std::string_view file_name) override {
    Report(help_.Browse(std::string(file_name), m_.problem));
  }
  void Shell() override { Report(shell_.Run(m_.problem)); }
  void Module(int id, ConfigurationEffects& effects) override { modules_.Command(id, effects); }
  void TogglePortMonitor() override { status_.Monitor().ToggleDisplay(); }
  void TogglePortMonitorMode() override { status_.Monitor().ToggleMode(); }

 private:
  void Report(ResultCode result) {
    if (result != ResultCode::Ok) ReportProblem(result, m_.problem, m_.oper, SettingsOf(m_));
  }

  // References only: RunDesktop declares these objects before the commands object, so they outlive
  // it.
  Machine& m_;
  HelpBrowser& help_;
  ShellCommand& shell_;
  StatusDisplay& status_;
  ModuleCommands& modules_;
};

}  // namespace

void RunDesktop(Machine& machine, OperatorSwitch& oper, const DesktopDevices& devices, const StartupSwitches& switches,
                bool configuration_loaded) {
  ConsoleSpeaker& speaker = devices.speaker;
  DesktopScreenTerminal terminal;
  std::string problem;
  // Neither the operator nor the speaker has been switched yet, so this return has nothing to
  // undo.
  if (!terminal.Open(problem)) {
    machine.reporter.ReportLine("ERROR! " + problem);
    return;
  }
  TextScreen screen;
  EventLoop loop(screen, terminal);
  Palette palette;
  WindowStack windows(screen, palette);
  StatusDisplay status(machine, loop, palette);
  const std::unique_ptr<HeldKeys> held_keys = OpenHeldKeys(loop, devices.ticks, devices.settings);
  JogMode jog(machine, oper, loop, windows, palette, *held_keys, status);
  KeyboardJogEntry jog_entry(jog);
  ScreenOperator screen_operator(loop, palette, status, jog_entry);
  // screen_operator is a local while `oper` belongs to the caller, so every path from here on has
  // to reach UseFirst before returning.
  oper.Use(screen_operator);
  speaker.RingThrough(&terminal);

  HelpBrowser help(windows);
  LinuxProcessLauncher launcher;
  ShellCommand shell(terminal, machine.reporter.GetConsole(), launcher, screen, machine.shutdown);
  ScreenVariablesWindow variables(loop, palette);
  ModuleCommands modules({machine, loop, palette, status, status.Monitor(), variables, jog});
  DesktopCommands actions(machine, help, shell, status, modules);
  LinuxDeviceLookup device_lookup;
  PrintChannel printer(devices.settings, launcher, device_lookup);
  printer.stop = [&machine] { return machine.shutdown.Requested(); };
  ToolpathPreview preview({loop, palette, windows, machine.config, machine.state});
  DesktopPrograms programs({machine, loop, palette, windows, status, printer, devices.facts, preview});
  // Both modules below receive the hooks before the session does, and neither is named again: they
  // take part only through `hooks`.
  DesktopHooks hooks;
  SpindleSpeedModule spindle_speed(hooks, {machine, loop, palette});
  ToolpathPreviewModule toolpath_preview(hooks, {machine, oper, programs, preview});
  DesktopSession session({machine, loop, palette, terminal, status, actions, programs, programs, hooks});
  // Set only now because the shell is built before the session it has to repaint. A shell run
  // while the session is not open repaints nothing.
  shell.repaint = [&session, &windows, &programs] {
    if (!session.IsOpen()) return;
    session.Painter().Paint();
    windows.Repainted();
    programs.Repainted();
  };

  session.Open(configuration_loaded);
  if (switches.preload_requested) programs.Preload(switches.preload_file);
  session.ApplyForcedMonochrome(switches.forced_monochrome);
  session.Run();
  programs.CloseAll();
  session.Close();
  // Read after CloseAll and reported after the session has closed, so the line comes once the
  // desktop is finished.
  if (!programs.RescuedText().empty())
    machine.reporter.ReportLine("The changed program was not saved; its text is in " + programs.RescuedText());
  // Takes back both switches while `terminal` and `screen_operator` still exist; they are
  // destroyed when this function returns.
  speaker.RingThrough(nullptr);
  oper.UseFirst();
  (*hooks.exit).Exiting();
}

}  // namespace moltrane
