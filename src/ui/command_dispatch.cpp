/*
 * Turns a command identifier into its action in two steps: RouteOf sorts the number into a route,
 * and Dispatch carries that route out on the parts the dispatcher was built with. Homing and
 * leaving are worked out here, while the other routes pass the command on. Only the exit route can
 * end the main loop.
 */
#include "ui/command_dispatch.h"

#include "gcode/g_handlers.h"
#include "report/report_problem.h"
#include "tui/hot_keys.h"
#include "ui/command_ids.h"
#include "ui/main_menus.h"
#include "ui/module_commands.h"

namespace moltrane {

bool IsProgramCommand(int id) {
  switch (id) {
    case cmd::kNew:
    case cmd::kOpen:
    case cmd::kSave:
    case cmd::kSaveAs:
    case cmd::kClose:
    case cmd::kPrint:
    case cmd::kRunFromFile: return true;
    // The Run entries fill 1401 to 1408 without a gap, so 1404 passes and 1501 does not. A Run
    // entry numbered outside that span needs a case of its own.
    default: return id >= cmd::kSingleStep && id <= cmd::kPiecework;
  }
}

Route RouteOf(int id) {
  switch (id) {
    case cmd::kExit: return Route::Exit;
    case cmd::kHomeAxes: return Route::HomeAxes;
    case cmd::kHelpKey: return Route::HelpMenu;
    case cmd::kShell: return Route::Shell;
    case cmd::kPortMonitor: return Route::PortMonitor;
    case cmd::kPortMonitorMode: return Route::PortMonitorMode;
    default: break;
  }
  // The first test that matches wins. An empty help file name means the identifier opens no help
  // file, and what is left goes to the hook.
  if (IsProgramCommand(id)) return Route::Program;
  if (IsModuleCommand(id)) return Route::Module;
  if (!HelpFileName(id).empty()) return Route::HelpFile;
  return Route::Hook;
}

ProgramVariant OpenVariant(const ProgramSources& sources) {
  return sources.DiskFileOpen() ? ProgramVariant::DiskFile : ProgramVariant::EditWindow;
}

LoopStep CommandDispatcher::Dispatch(int id) {
  const ProgramVariant open = OpenVariant(p_.sources);
  switch (RouteOf(id)) {
    case Route::Hook: p_.hooks.command->Command(id); break;
    case Route::Exit: return Exit();
    case Route::HomeAxes: HomeAxes(); break;
    case Route::HelpMenu: p_.loop.PushKey(AltKey('H')); break;
    case Route::HelpFile: p_.actions.ShowHelp(HelpFileName(id)); break;
    case Route::Shell: p_.actions.Shell(); break;
    case Route::Program: p_.sources.Command(id, open); break;
    case Route::Module: p_.actions.Module(id, *this); break;
    case Route::PortMonitor: p_.actions.TogglePortMonitor(); break;
    case Route::PortMonitorMode: p_.actions.TogglePortMonitorMode(); break;
  }
  return LoopStep::Continue;
}

void CommandDispatcher::Repaint() {
  p_.painter.Paint();
  p_.status.Refresh();
}

LoopStep CommandDispatcher::Exit() {
  if (p_.machine.config.General.Verbose) {
    QuestionBox box;
    box.title = " Exiting ";
    box.text = "   Exit Moltrane?";
    box.buttons = {"   ~O~K   ", " ~C~ancel "};
    // Answer 0 is the OK button, first in the list; any other keeps the loop running with the disk
    // file still open.
    if (p_.machine.oper.Ask(box) != 0) return LoopStep::Continue;
  }
  if (p_.sources.DiskFileOpen()) p_.sources.CloseDiskFile();
  return LoopStep::End;
}

void CommandDispatcher::HomeAxes() {
  Machine& m = p_.machine;
  // The handler reads its words from the block: an empty one, as the menu gives no F word.
  ClearBlock(m.block);
  ExecutorParts parts = m.Executor();
  const ResultCode result = Home(parts);
  const ProblemSettings settings{m.config.General.Verbose, m.config.General.StopOnIllegalCodes, m.run.DryVerify()};
  // Reads the detail that homing left in m.problem, so it must follow the Home call.
  ReportProblem(result, m.problem, m.oper, settings);
  p_.status.Refresh();
}

}  // namespace moltrane
