#pragma once
// The program the desktop has open, in the edit window or run from disk (never both), with the
// File and Run menu commands on it; and the windows that stay open among the main loop's events:
// the toolkit's (the help window, the run window) in front of the edit window.
#include <string>

#include "platform/print_channel.h"
#include "platform/system_facts.h"
#include "run/machine.h"
#include "tui/event_loop.h"
#include "tui/palette.h"
#include "tui/window_stack.h"
#include "ui/command_actions.h"
#include "ui/disk_program.h"
#include "ui/edit_window.h"
#include "ui/editor_run_commands.h"
#include "ui/run_position_watch.h"
#include "ui/status_text.h"

namespace moltrane {

class DesktopPrograms final : public ProgramSources, public DesktopWindows {
 public:
  struct Parts {
    Machine& machine;
    EventLoop& loop;
    const Palette& palette;
    WindowStack& windows;
    StatusText& status;
    PrintChannel& printer;
    SystemFacts& facts;
    RunPositionWatch& position;  // told the machine position after every block of a run
  };

  explicit DesktopPrograms(const Parts& parts);

  bool EditWindowOpen() const override { return edit_.IsOpen(); }
  bool DiskFileOpen() const override { return disk_.IsOpen(); }
  void CloseDiskFile() override { disk_.Close(); }
  void Command(int id, ProgramVariant open) override;

  HandlerResult Handle(const Event& event) override;
  // The toolkit's windows close; the edit window asks to save a modified text and may refuse.
  bool CloseAll() override;

  // The -RUN preload: the file into the edit window, piecework production on it, and the window
  // closed as File Close does. A file that cannot be loaded is a warning.
  void Preload(const std::string& name);
  // The file a changed text was written to when the program had to end without the question.
  const std::string& RescuedText() const { return rescued_; }
  // After the desktop was painted again: the edit window drawn over it.
  void Repainted() { edit_.Draw(); }

  EditWindow& Edit() { return edit_; }
  DiskProgram& Disk() { return disk_; }

 private:
  void EditWindowCommand(int id);
  void DiskCommand(int id);
  void CloseEditWindow();
  // The desktop back where the edit window stood once it has closed.
  void ClearEditWindowArea();
  void Report(ResultCode result);

  Parts p_;
  EditWindow edit_;
  EditorRunCommands editor_runs_;
  DiskProgram disk_;
  std::string rescued_;
};

}  // namespace moltrane
