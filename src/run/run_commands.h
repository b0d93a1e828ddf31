#pragma once
// The run commands over any program source: one block (StepProgram), the whole program to its
// end (RunProgram), and Single Step, Single Cycle, Piecework, Automated, Dry Verify and Reset
// File built on them. The source gives the lines, the run control answers the program's
// questions and shows the commands' panels, the status holds what the run window draws, the
// texts say what differs between sources. While the commands object lives, the machine's blocks
// come from its source.
#include <cstdint>
#include <string>

#include "report/run_control.h"
#include "run/machine.h"
#include "run/program_source.h"
#include "run/run_status.h"
#include "run/run_texts.h"

namespace moltrane {

class RunCommands {
 public:
  RunCommands(Machine& machine, ProgramSource& source, RunControl& control, RunStatus& status,
              const RunTexts& texts);

  // The program start with a clear return stack and gear 1; what went wrong is shown.
  void ResetFile();
  void StepProgram();
  void RunProgram();

  void SingleStep();
  void SingleCycle();
  void Piecework();
  void Automated();
  void DryVerify();

  // The last run reached its program end: M02, M30, or the end of the text.
  bool ReachedEnd() const { return status.reached_end; }
  bool RunCompleted() const { return (status.completed || status.end_flag) && !status.stop_flag; }

  RunStatus& status;
  bool write_job_log = true;

 private:
  void ShowProblem(const std::string& title, ResultCode kind);
  int Panel(const std::string& title, const std::string& message, std::vector<std::string> buttons,
            bool escape_allowed, int go_on);
  void ActOn(ResultCode code);
  void EndOfText();
  void ShowReadFailure();
  double TimeSeconds();

  Machine& m_;
  ProgramSource& source_;
  RunControl& control_;
  const RunTexts& texts_;
  RunningProgram running_;
  bool read_failure_shown_ = false;
};

}  // namespace moltrane
