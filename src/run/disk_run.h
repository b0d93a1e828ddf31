#pragma once
// Running a program from disk: one block (StepDiskProgram), the whole program to its end
// (RunDiskProgram), and the commands built on them. The operator is asked through the
// Operator, so the full-screen run window, the headless runs and the tests drive it alike.
#include <cstdint>
#include <functional>
#include <string>

#include "gcode/executor_parts.h"
#include "run/disk_source.h"
#include "run/machine_core.h"

namespace moltrane {

class DiskRun final : public DiskPanels {
 public:
  explicit DiskRun(MachineCore& core);

  // Opens the program (a file name, or "-" for standard input).
  bool Open(const std::string& name);
  void Close();

  void StepDiskProgram();
  void RunDiskProgram();

  // The commands of the run window.
  void SingleStep();
  void SingleCycle();
  void Piecework();
  void Automated();
  void DryVerify();
  void ResetFile();

  // The last run reached its program end: M02, M30, or the end of the file (kept when a reset
  // afterwards clears the flags).
  bool ReachedEnd() const { return reached_end_; }

  // DiskPanels: the run window's questions.
  ResultCode M00Halt() override;
  ResultCode M01Halt() override;
  ResultCode M06ToolChange() override;
  ResultCode M30Stop() override;
  ResultCode UserAbort() override;

  DiskSource source;
  // Told of every block whose result is not 0, before the run acts on it (headless output).
  std::function<void(std::int32_t line, ResultCode code, const std::string& text)> block_result;
  // Program flow clears its subroutine return stack here when a run starts from the beginning.
  std::function<void()> clear_return_stack;
  // The run window redraws itself; empty while none is shown.
  std::function<void()> show_window;
  bool write_job_log = true;

 private:
  // Shows ProblemText in the message panel with the OK button, then empties it.
  void ShowProblem(const std::string& title, ResultCode kind);
  // A panel with buttons: 1..n in their order, 0 for Esc.
  int Panel(const std::string& title, const std::string& message, std::vector<std::string> buttons,
            bool escape_allowed, int go_on);
  void ActOn(ResultCode code);
  void ShowWindow() {
    if (show_window) show_window();
  }
  double TimeSeconds();
  bool RunCompleted() const { return (completed_ || source.end_flag) && !source.stop_flag; }
  void ResetAndClearStack();
  ResultCode PulseTurret();

  MachineCore& core_;
  Machine& m_;
  bool completed_ = false;  // the last run ended at M02 or M30
  bool reached_end_ = false;
};

}  // namespace moltrane
