/*
 * Hooks the preview into the desktop's menu building and command handling. Choosing its menu item
 * leads to ShowPreview, which gives the preview window a title and a callable that runs one pass
 * into whatever sink it receives. That callable builds a new source on each call, so passes share
 * no reading position.
 */
#include "ui/toolpath_preview_module.h"

#include "report/report_problem.h"
#include "run/disk_source.h"
#include "ui/command_ids.h"
#include "ui/edit_text_source.h"
#include "ui/main_menus.h"

namespace moltrane {

namespace {

constexpr const char* kNoConfiguration = "No configuration is loaded.";

}  // namespace

// Attach hands back the previous occupant, kept so that calls can be passed along the chain. The
// hooks are given this very object, which is why it cannot be copied.
ToolpathPreviewModule::ToolpathPreviewModule(DesktopHooks& hooks, const Parts& parts)
    : p_(parts), previous_menus_(hooks.menus_built.Attach(*this)), previous_command_(hooks.command.Attach(*this)) {}

void ToolpathPreviewModule::MenusBuilt(MainMenus& menus) {
  // The earlier occupant goes first, so its Run menu items stand above the separator.
  previous_menus_.MenusBuilt(menus);
  menus.Append(cmd::kRunMenu, Separator());
  menus.Append(cmd::kRunMenu, MenuItem{cmd::kToolpathPreview, "Pre~v~iew",
                                       "Draw the toolpath of the open program", false, {}});
}

void ToolpathPreviewModule::Command(int id) {
  if (id == cmd::kToolpathPreview) return ShowPreview();
  previous_command_.Command(id);
}

void ToolpathPreviewModule::ShowPreview() {
  Machine& m = p_.machine;
  DesktopPrograms& programs = p_.programs;
  const auto refuse = [&m](const char* why) {
    m.problem.Set(why);
    ReportProblem(ResultCode::Problem, m.problem, m.oper,
                  ProblemSettings{m.config.General.Verbose, m.config.General.StopOnIllegalCodes, m.run.DryVerify()});
  };
  // Without axes no program can run, dry or not: the Run menu's commands wait for them too.
  if (!m.config.Valid()) return refuse(kNoConfiguration);
  // A file open to run from disk takes precedence over an open edit window.
  if (programs.DiskFileOpen()) {
    const std::string name = programs.Disk().FileName();
    // The name is captured by value, so the callable does not depend on this function's local
    // variables.
    p_.preview.Show(name, [this, name](ToolpathSink& sink) {
      Machine& machine = p_.machine;
      DiskSource source(machine.problem);
      if (!source.Open(name)) {
        machine.problem.Clear();
        return PreviewOutcome{false, 0, kUnableToOpenDiskFile};
      }
      const PreviewOutcome outcome = RunPreviewPass(machine, p_.oper, source, sink);
      source.Close();
      return outcome;
    });
    return;
  }
  if (programs.EditWindowOpen()) {
    p_.preview.Show(programs.Edit().FileName(), [this](ToolpathSink& sink) {
      EditTextSource source(p_.machine.problem, p_.programs.Edit());
      return RunPreviewPass(p_.machine, p_.oper, source, sink);
    });
    return;
  }
  refuse(kNoFileOpen);
}

}  // namespace moltrane
