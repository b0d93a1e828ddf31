// One block from disk and a whole run to the program's end.
#include "run/disk_run.h"

#include "gcode/block_executor.h"
#include "report/job_log.h"
#include "report/text_file.h"
#include "report/time_text.h"
#include "run/input_prompts.h"

namespace moltrane {

// The source is initialised before the members its two callbacks reach, so they must not be called
// until construction is done.
DiskRun::DiskRun(MachineCore& core)
    : source(core.machine.problem,
             [this](const std::string& title, ResultCode kind) { ShowProblem(title, kind); },
             [this] { ShowWindow(); }),
      core_(core),
      m_(core.machine) {}

// Line numbers on the return stack belong to the program that was open before, so a successful
// open drops them. A failed open leaves the stack alone.
bool DiskRun::Open(const std::string& name) {
  if (!source.Open(name)) return false;
  if (clear_return_stack) clear_return_stack();
  return true;
}

void DiskRun::Close() {
  if (!source.Close()) {
    m_.problem.Set("Unable to properly close the file.");
    ShowProblem("File Error:", ResultCode::Warning);
  }
}

double DiskRun::TimeSeconds() { return core_.Motion().ReadSeconds(); }

void DiskRun::ResetAndClearStack() {
  source.Reset();
  if (clear_return_stack) clear_return_stack();
}

// Executes the current line, reports and acts on its result, then moves on unless the run is over.
// The single step calls it once; RunDiskProgram calls it until a flag ends the loop.
void DiskRun::StepDiskProgram() {
  if (source.end_flag) {
    m_.problem.Set("Program stop encountered. Reset file to procede.");
    source.CommandText = "Program Stop";
    ShowProblem("", ResultCode::Warning);
    return;
  }
  // A line number equal to last is already past the program.
  if (source.CurrentLine >= source.last || source.read_failed) {
    m_.problem.Set("End-of-file encountered.");
    if (block_result) block_result(source.CurrentLine, ResultCode::Warning, m_.problem.Text());
    ShowProblem("", ResultCode::Warning);
    // Setting both flags makes RunCompleted false although ReachedEnd becomes true after a run:
    // the file ended without M02 or M30.
    source.end_flag = source.stop_flag = true;
    return;
  }
  PromptParts prompt{m_.config, core_.Motion(), m_.oper, m_.problem, m_.shutdown};
  ResultCode code = ResultCode::Ok;
  switch (CheckHeldInput(HeldInput::BlockHold, prompt)) {
    case PromptOutcome::Refused: return;  // waits silently: the caller's loop comes back here
    case PromptOutcome::Aborted: code = ResultCode::Aborted; break;
    case PromptOutcome::Go: code = core_.RunLine(source.Current().text, this); break;
  }
  // Turns only a good result into an abort; a block that failed keeps its own code and text.
  if (m_.shutdown.Requested() && code == ResultCode::Ok) {
    m_.problem.Set("User abort");
    code = ResultCode::Aborted;
  }
  // Must come before ActOn, which empties the problem text.
  if (code != ResultCode::Ok && block_result) block_result(source.CurrentLine, code, m_.problem.Text());
  ActOn(code);
  // A stopped run stays on the line that stopped it, while a warning moves on. completed_ is
  // tested too because an M30 with rewind has reset the source, and advancing then would skip the
  // first line of the next run.
  if (!source.end_flag && !source.stop_flag && !completed_) {
    // After a jump the target is already the current line. The flag holds back one advance and is
    // then cleared.
    if (!source.jumped_flag) source.Advance();
    source.jumped_flag = false;
  }
  ShowWindow();
}

// Turns a block's result into flags: stop_flag for failures and aborts, end_flag with completed_
// for M02 and M30, and neither for Ok and Warning. The command text is set after the panel has
// been answered.
void DiskRun::ActOn(ResultCode code) {
  auto stop = [this](const char* command) {
    source.CommandText = command;
    source.stop_flag = true;
  };
  switch (code) {
    case ResultCode::Ok: m_.problem.Clear(); return;
    case ResultCode::Aborted:
      ShowProblem("User Abort:", code);
      return stop("Abort by User");
    case ResultCode::Problem:
      ShowProblem("Problem:", code);
      return stop("Abnormal Operation");
    case ResultCode::Warning: ShowProblem("Warning:", code); return;
    case ResultCode::Critical:
      ShowProblem("Critical error: ", code);
      return stop("Critical error");
    case ResultCode::Stopped:
      m_.problem.Append(" encountered.");
      ShowProblem("Stopped: ", code);
      return stop("Stop");
    // No panel for these three: the operator has just chosen Abort in one.
    case ResultCode::M00Abort: return stop("M00 Abort");
    case ResultCode::M01Abort: return stop("M01 Abort");
    case ResultCode::M06Abort: return stop("M06 Abort");
    case ResultCode::M02End:
      source.CommandText = "M02 Stop";
      source.end_flag = true;
      completed_ = true;
      return;
    case ResultCode::M30End:
      source.CommandText = m_.config.Dialect.RewindOnM30 ? "M30 Stop / Rewind" : "M30 Stop";
      source.end_flag = true;
      completed_ = true;
      // The reset leaves the file at its program start for the next run; this run ends here.
      if (m_.config.Dialect.RewindOnM30) source.Reset();
      return;
    case ResultCode::Unimplemented:
    default:
      m_.problem.Set("Unknown Return code.");
      ShowProblem("Critical error: ", ResultCode::Critical);
      return stop("Critical error");
  }
}

// Runs from the current line until an end, a stop or a shutdown request, then counts and logs the
// run. Leaving before the loop, by Esc or a start inhibit, does neither and leaves ReachedEnd
// false.
void DiskRun::RunDiskProgram() {
  reached_end_ = false;
  if (source.CurrentLine != 1) {
    const int answer = Panel("Warning: Program counter",
                             "Do you wish to 'reset' it or 'continue' from it's current position?",
                             {" ~R~eset  ", "~C~ontinue"}, true, 1);
    if (answer == 0) {
      source.CommandText = "User Abort";
      m_.run.mode = RunMode::Idle;
      return;
    }
    // Continue keeps both the line and the return stack, so a run stopped inside a subroutine can
    // still return to its caller.
    if (answer == 1) ResetAndClearStack();
  }
  PromptParts prompt{m_.config, core_.Motion(), m_.oper, m_.problem, m_.shutdown};
  if (CheckHeldInput(HeldInput::StartInhibit, prompt) != PromptOutcome::Go) {
    source.stop_flag = true;
    m_.run.mode = RunMode::Idle;
    return;
  }
  // The date is part of the count, so a run that passes midnight still gets the right length in
  // the log.
  const double t0 = ClockSeconds(m_.wall_clock.Now());
  m_.problem.Clear();
  ShowWindow();
  source.stop_flag = false;
  completed_ = false;
  // completed_ is needed beside end_flag because the rewind at M30 clears the flags.
  while (!source.end_flag && !source.stop_flag && !completed_) {
    // Tested on every pass because a refused block hold returns without running a line, and this
    // loop then comes straight back to it.
    if (m_.shutdown.Requested()) {  // a signal ends the run at once, as an abort does
      source.CommandText = "Abort by User";
      source.stop_flag = true;
      break;
    }
    StepDiskProgram();
  }
  // Kept here because a command may reset the source afterwards.
  reached_end_ = completed_ || source.end_flag;
  // Stopped runs and dry verifications are not counted, though both are logged.
  if (!source.stop_flag && m_.run.mode != RunMode::DryVerify) ++m_.run.CycleCounter;
  if (write_job_log) {
    const DateTime now = m_.wall_clock.Now();
    const std::string line = JobLogLine(source.file_name, true, ClockSeconds(now) - t0, now);
    // A log that cannot be written gives a warning and leaves the outcome of the run as it is.
    if (AppendLineToFile(kJobLogFile, line, m_.problem) != ResultCode::Ok) ShowProblem("", ResultCode::Warning);
  }
  m_.run.mode = RunMode::Idle;
}

}  // namespace moltrane
