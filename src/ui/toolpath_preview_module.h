#pragma once
// The toolpath preview as an add-on module of the desktop. Built once with the desktop, it
// attaches itself in front of the menus-built and command extension points: it appends
// "Pre~v~iew" to the Run menu after a separator, handles its command identifier by showing the
// preview of the open program (the edit window's text, or the file open to run from disk, read
// forward from its start through a reader of its own) and passes every other identifier on to
// the occupant it replaced. Without an open program, or without a configuration, it says so in
// a problem box.
#include "report/operator_switch.h"
#include "run/machine.h"
#include "ui/desktop_programs.h"
#include "ui/extension_points.h"
#include "ui/toolpath_preview.h"

namespace moltrane {

namespace cmd {
constexpr int kToolpathPreview = 9101;
}  // namespace cmd

class ToolpathPreviewModule final : public MenusBuiltHook, public CommandHook {
 public:
  struct Parts {
    Machine& machine;
    OperatorSwitch& oper;  // the pass answers its own questions meanwhile
    DesktopPrograms& programs;
    ToolpathPreview& preview;
  };

  ToolpathPreviewModule(DesktopHooks& hooks, const Parts& parts);
  ToolpathPreviewModule(const ToolpathPreviewModule&) = delete;
  ToolpathPreviewModule& operator=(const ToolpathPreviewModule&) = delete;

  void MenusBuilt(MainMenus& menus) override;
  void Command(int id) override;

 private:
  void ShowPreview();

  Parts p_;
  MenusBuiltHook& previous_menus_;
  CommandHook& previous_command_;
};

}  // namespace moltrane
