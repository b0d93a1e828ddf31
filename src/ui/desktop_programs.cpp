/*
 * Routes the File and Run commands to whichever program is open, the one in the edit window or the
 * one run from disk, and passes events to the open windows. Results of the edit window's commands
 * end in Report, which stays silent on Ok. Every path that closes the edit window also repaints
 * the desktop where it stood, and CloseAll can be refused by the edit window's question.
 */
#include "ui/desktop_programs.h"

#include "report/report_problem.h"
#include "ui/command_ids.h"
#include "ui/desktop_fill.h"
#include "ui/set_cycle_count.h"

namespace moltrane {

// The run commands are handed edit_, so edit_ must stay declared before them in the class: members
// are built in declaration order.
DesktopPrograms::DesktopPrograms(const Parts& parts)
    : p_(parts),
      edit_({parts.loop, parts.palette, parts.machine.config, parts.machine.problem, parts.facts, parts.printer}),
      editor_runs_({parts.machine, parts.loop, edit_, parts.status, parts.position}),
      disk_({parts.machine, parts.loop, parts.palette, parts.windows, parts.status, parts.printer, parts.position}) {
  // The edit window asks through this callback whether a disk file is open. It captures this, so
  // it reads disk_ at the time of the call and may be set up here.
  edit_.disk_file_open = [this] { return disk_.IsOpen(); };
  edit_.report = [this](ResultCode result) { Report(result); };
}

void DesktopPrograms::Report(ResultCode result) {
  if (result == ResultCode::Ok) return;
  const Machine& m = p_.machine;
  ReportProblem(result, m.problem, m.oper,
                ProblemSettings{m.config.General.Verbose, m.config.General.StopOnIllegalCodes, m.run.DryVerify()});
}

void DesktopPrograms::Command(int id, ProgramVariant open) {
  // These two commands do the same whichever program is open, so they are taken before the choice
  // between disk file and edit window.
  switch (id) {
    case cmd::kRunFromFile: return disk_.RunFromFile(edit_.IsOpen());
    case cmd::kSetCycleCount: return SetCycleCount(p_.machine, p_.status);
    default: break;
  }
  if (open == ProgramVariant::DiskFile) return DiskCommand(id);
  EditWindowCommand(id);
}

void DesktopPrograms::DiskCommand(int id) {
  switch (id) {
    case cmd::kClose: return disk_.Close();
    case cmd::kPrint: return disk_.Print();
    case cmd::kSingleStep: return disk_.SingleStep();
    case cmd::kSingleCycle: return disk_.SingleCycle();
    case cmd::kAutomated: return disk_.Automated();
    case cmd::kResetFile: return disk_.ResetFile();
    case cmd::kGoToBlock: return disk_.GoToBlock();
    case cmd::kDryVerify: return disk_.DryVerify();
    case cmd::kPiecework: return disk_.Piecework();
    default: return EditWindowCommand(id);  // New and Open refuse while a file is open
  }
}

void DesktopPrograms::EditWindowCommand(int id) {
  switch (id) {
    case cmd::kNew: return Report(edit_.New());
    case cmd::kOpen: return Report(edit_.OpenInEditor());
    case cmd::kSave:
      // Without an edit window there is nothing to save, and the command is dropped silently.
      if (edit_.IsOpen()) Report(edit_.Save());
      return;
    case cmd::kSaveAs:
      if (edit_.IsOpen()) Report(edit_.SaveAs());
      return;
    case cmd::kClose: return CloseEditWindow();
    case cmd::kPrint: return Report(edit_.Print());
    case cmd::kSingleStep: return editor_runs_.SingleStep();
    case cmd::kSingleCycle: return editor_runs_.SingleCycle();
    case cmd::kAutomated: return editor_runs_.Automated();
    case cmd::kResetFile: return editor_runs_.ResetFile();
    case cmd::kGoToBlock: return editor_runs_.GoToBlock();
    case cmd::kDryVerify: return editor_runs_.DryVerify();
    case cmd::kPiecework: return editor_runs_.Piecework();
    default: return;
  }
}

void DesktopPrograms::CloseEditWindow() {
  if (edit_.Editor() == nullptr) return;
  const ResultCode result = edit_.CloseWithQuestion();
  // The question can leave the window open, so the editor is looked up again and the area is
  // cleared only if it has gone. The report follows, once the screen is in order.
  if (edit_.Editor() == nullptr) ClearEditWindowArea();
  Report(result);
}

void DesktopPrograms::ClearEditWindowArea() {
  const EditorWindow::Area& area = EditWindow::kArea;
  FillDesktop(p_.loop.Screen(), p_.palette, area.left, area.top, area.right, area.bottom);
  // The fill also covers any toolkit window lying over this area, so the window stack is told of
  // it.
  p_.windows.Repainted();
}

HandlerResult DesktopPrograms::Handle(const Event& event) {
  // The toolkit's front window has the first say; the editor sees only what that window leaves
  // unhandled.
  if (p_.windows.Front() != nullptr && p_.windows.Handle(event) == HandlerResult::Handled) {
    return HandlerResult::Handled;
  }
  EditorWindow* editor = edit_.Editor();
  if (editor == nullptr) return HandlerResult::Ignored;
  const HandlerResult result = editor->HandleEvent(event);
  // The editor's own close key, after its question: the window is gone.
  if (!editor->IsOpen()) {
    // The result was taken before this call because the editor may no longer exist after it; the
    // pointer must not be used from here on.
    edit_.CloseWithQuestion();
    ClearEditWindowArea();
  }
  return result;
}

bool DesktopPrograms::CloseAll() {
  if (p_.loop.Closing() && edit_.Editor() != nullptr) {
    // Nobody can answer the save question now: the changed text goes beside its file.
    rescued_ = edit_.SaveRescueCopy();
  }
  if (edit_.Editor() != nullptr) {
    // During a forced closing the rescue copy above has already been written, so the text is kept
    // before the window goes.
    const ResultCode result = edit_.CloseWithQuestion();
    if (edit_.Editor() != nullptr) {
      Report(result);
      return false;  // the question did not end with the window closed: the program goes on
    }
    ClearEditWindowArea();
  }
  while (Window* front = p_.windows.Front()) p_.windows.Close(*front);
  // Reached only with the edit window gone and the toolkit's windows closed front to back.
  return true;
}

void DesktopPrograms::Preload(const std::string& name) {
  if (edit_.Load(name) != ResultCode::Ok) {
    p_.machine.problem.Set("File " + name + "|Could not be found");
    Report(ResultCode::Warning);
    return;
  }
  // The status display is brought up to date with the loaded program before the production run
  // starts.
  p_.status.Refresh();
  editor_runs_.Piecework();
  CloseEditWindow();
}

}  // namespace moltrane
