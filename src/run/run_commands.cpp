// One block and a whole run to the program's end.
#include "run/run_commands.h"

#include "gcode/block_executor.h"
#include "report/job_log.h"
#include "report/text_file.h"
#include "report/time_text.h"
#include "run/input_prompts.h"

namespace moltrane {

RunCommands::RunCommands(Machine& machine, ProgramSource& source, RunControl& control, RunStatus& run_status,
                         const RunTexts& texts)
    : status(run_status), m_(machine), source_(source), control_(control), texts_(texts),
      running_(machine, source, control) {}

double RunCommands::TimeSeconds() { return m_.Motion().ReadSeconds(); }

int RunCommands::Panel(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                       bool escape_allowed, int go_on) {
  return control_.Panel(RunPanel{title, message, std::move(buttons), escape_allowed, go_on});
}

void RunCommands::ShowProblem(const std::string& title, ResultCode kind) {
  control_.ShowProblem(title, kind, m_.problem.Text());
  m_.problem.Clear();
  control_.Refresh();
}

void RunCommands::ShowReadFailure() {
  if (!source_.ReadFailed() || read_failure_shown_) return;
  read_failure_shown_ = true;
  m_.problem.Set("Problems reading the file.");
  ShowProblem("File Error: ", ResultCode::Critical);
}

void RunCommands::ResetFile() {
  status.end_flag = status.stop_flag = status.no_program_start = false;
  read_failure_shown_ = false;
  m_.flow.stack.Clear();
  m_.spindle_speed.ProgramStart();  // a program starts in gear 1, whatever gear the last one ended in
  switch (source_.Reset()) {
    case SourceReset::Ready: break;
    case SourceReset::Failed:
      status.stop_flag = true;
      read_failure_shown_ = source_.ReadFailed();
      ShowProblem(texts_.file_error_title, ResultCode::Critical);
      break;
    case SourceReset::NoProgramStart:
      // The program can never start: nothing runs until the text is mended.
      status.end_flag = status.stop_flag = status.no_program_start = true;
      control_.BlockResult(1, ResultCode::Warning, m_.problem.Text());
      ShowProblem("", ResultCode::Warning);
      break;
  }
  control_.Refresh();
}

void RunCommands::EndOfText() {
  m_.problem.Set(texts_.end_of_text);
  control_.BlockResult(source_.CurrentLine(), ResultCode::Warning, m_.problem.Text());
  ShowProblem("", ResultCode::Warning);
  status.end_flag = status.stop_flag = true;
}

void RunCommands::StepProgram() {
  if (status.end_flag) {
    m_.problem.Set(texts_.end_flag_set);
    status.CommandText = "Program Stop";
    ShowProblem("", ResultCode::Warning);
    return;
  }
  if (source_.AtEnd()) return EndOfText();
  PromptParts prompt{m_.config, m_.Motion(), m_.oper, m_.problem, m_.shutdown};
  ResultCode code = ResultCode::Ok;
  switch (CheckHeldInput(HeldInput::BlockHold, prompt)) {
    case PromptOutcome::Refused: return;  // waits silently: the caller's loop comes back here
    case PromptOutcome::Aborted: code = ResultCode::Aborted; break;
    case PromptOutcome::Go:
      source_.jumped_flag = false;
      code = m_.RunLine(source_.CurrentView());
      break;
  }
  if (m_.shutdown.Requested() && code == ResultCode::Ok) {
    m_.problem.Set("User abort");
    code = ResultCode::Aborted;
  }
  const std::int32_t line = source_.CurrentLine();
  const bool program_end = code == ResultCode::M02End || code == ResultCode::M30End;
  if (code != ResultCode::Ok && !program_end) control_.BlockResult(line, code, m_.problem.Text());
  // Nearly every block is Ok, whose answer needs no call.
  if (code == ResultCode::Ok) {
    m_.problem.Clear();
  } else {
    ActOn(code);
  }
  // A program end is told with the run's own text for it ("M02 Stop", "M30 Stop").
  if (program_end) control_.BlockResult(line, code, status.CommandText);
  if (!status.end_flag && !status.stop_flag && !status.completed) {
    if (!source_.jumped_flag) source_.Advance();
    source_.jumped_flag = false;
    if (source_.ReadFailed()) ShowReadFailure();
  }
  control_.Refresh();
}

void RunCommands::ActOn(ResultCode code) {
  auto stop = [this](const char* command) {
    status.CommandText = command;
    status.stop_flag = true;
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
    case ResultCode::M00Abort: return stop("M00 Abort");
    case ResultCode::M01Abort: return stop("M01 Abort");
    case ResultCode::M06Abort: return stop("M06 Abort");
    case ResultCode::M02End:
      status.CommandText = "M02 Stop";
      status.end_flag = true;
      status.completed = true;
      return;
    case ResultCode::M30End: {
      const bool rewind = m_.config.Dialect.RewindOnM30;
      status.CommandText = rewind ? "M30 Stop / Rewind" : "M30 Stop";
      status.end_flag = true;
      status.completed = true;
      // The reset leaves the program at its start for the next run (its end flag clear); this
      // run ends here. Standard input has no next run and cannot be read again.
      if (rewind && source_.Rereadable()) ResetFile();
      return;
    }
    case ResultCode::Unimplemented:
    default:
      m_.problem.Set("Unknown Return code.");
      ShowProblem("Critical error: ", ResultCode::Critical);
      return stop("Critical error");
  }
}

void RunCommands::RunProgram() {
  status.reached_end = false;
  if (status.no_program_start) {  // told at the reset already; the run never starts
    m_.run.mode = RunMode::Idle;
    return;
  }
  if (source_.CurrentLine() != 1) {
    const int answer = Panel(texts_.counter_title, texts_.counter_text,
                             {texts_.counter_reset, texts_.counter_continue}, true, 1);
    if (answer == 0) {
      status.CommandText = "User Abort";
      m_.run.mode = RunMode::Idle;
      return;
    }
    if (answer == 1) ResetFile();
    if (status.no_program_start) {
      m_.run.mode = RunMode::Idle;
      return;
    }
  }
  PromptParts prompt{m_.config, m_.Motion(), m_.oper, m_.problem, m_.shutdown};
  if (CheckHeldInput(HeldInput::StartInhibit, prompt) != PromptOutcome::Go) {
    status.stop_flag = true;
    m_.run.mode = RunMode::Idle;
    return;
  }
  const double t0 = ClockSeconds(m_.wall_clock.Now());
  m_.problem.Clear();
  control_.Refresh();
  status.stop_flag = false;
  status.completed = false;
  while (!status.end_flag && !status.stop_flag && !status.completed) {
    if (m_.shutdown.Requested()) {  // a signal ends the run at once, as an abort does
      status.CommandText = "Abort by User";
      status.stop_flag = true;
      break;
    }
    StepProgram();
  }
  // A file that could not be read to its end did not reach it.
  status.reached_end = (status.completed || status.end_flag) && !source_.ReadFailed();
  if (!status.stop_flag && m_.run.mode != RunMode::DryVerify) ++m_.run.CycleCounter;
  // Every run that started takes its job log line, completed or stopped.
  if (write_job_log) {
    const DateTime now = m_.wall_clock.Now();
    const std::string line = JobLogLine(source_.Name(), true, ClockSeconds(now) - t0, now);
    if (AppendLineToFile(kJobLogFile, line, m_.problem) != ResultCode::Ok) ShowProblem("", ResultCode::Warning);
  }
  m_.run.mode = RunMode::Idle;
}

}  // namespace moltrane
