#pragma once
// The run commands of the edit window's program: one block (Single Step), the program once from
// its start or from the program counter (Single Cycle), repeatedly with a question before each
// repetition (Piecework), a counted number of times unattended (Automated), as a verification
// that moves nothing and estimates the run time (Dry Verify), back to the program start (Reset
// File), and the program counter moved to the cursor, a line or a numbered block (Go to Block).
//
// The program's questions (halts, tool changes, the emergency stop) are plain boxes through the
// machine's operator. The edit window's program is bound to the machine only while a command
// runs blocks, so MDI between commands never sees it. Every command leaves the run mode idle.
#include <cstdint>
#include <string>
#include <vector>

#include "report/box_run_control.h"
#include "report/result_code.h"
#include "run/machine.h"
#include "tui/event_loop.h"
#include "ui/edit_window.h"
#include "ui/editor_source.h"
#include "ui/run_position_watch.h"
#include "ui/status_text.h"

namespace moltrane {

class EditorRunCommands {
 public:
  struct Parts {
    Machine& machine;
    EventLoop& loop;  // the screen reaches the terminal after every block
    EditWindow& window;
    StatusText& status;
    RunPositionWatch& position;  // told the machine position after every block
  };

  explicit EditorRunCommands(Parts parts);
  EditorRunCommands(const EditorRunCommands&) = delete;
  EditorRunCommands& operator=(const EditorRunCommands&) = delete;

  // Runs blocks from the program counter (after a rewind to the program start when `rewind`):
  // one when `single_step`, otherwise until the program ends (5: M02, M30 or past the last
  // line, "EOF") or a block stops it. The status window shows `status_text` meanwhile.
  ResultCode RunEditorProgram(bool single_step, bool rewind, const std::string& status_text);

  void SingleStep();
  void SingleCycle();
  void Piecework();
  void Automated();
  void DryVerify();
  void ResetFile();
  void GoToBlock();

 private:
  ResultCode RunBlocks(bool single_step);
  ResultCode RunCurrentLine();
  ResultCode RewindToProgramStart();
  // A cycle that reached its program end: counted and logged; the time it took.
  double CompleteCycle(double started_s, bool report_log_failure);
  void ShowCompleted(double took_s);
  void Report(ResultCode code);
  int Ask(const std::string& title, const std::string& text, std::vector<std::string> buttons);
  double NowSeconds();
  void GoToLine(std::int32_t line);
  void GoToNWord(long number);

  Machine& m_;
  EventLoop& loop_;
  EditWindow& window_;
  StatusText& status_;
  RunPositionWatch& position_;
  EditorSource source_;
  BoxRunControl control_;
};

}  // namespace moltrane
