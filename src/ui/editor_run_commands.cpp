// The runner of the edit window's program and what its commands share: the block loop, the
// rewind to the program start, a completed cycle's count and job log line, the boxes.
#include "ui/editor_run_commands.h"

#include <utility>

#include "report/job_log.h"
#include "report/report_problem.h"
#include "report/text_file.h"
#include "report/time_text.h"
#include "run/input_prompts.h"

namespace moltrane {

namespace {

constexpr const char* kOkButton = "   ~O~K   ";
constexpr const char* kStoppedText = " STOPPED ";

}  // namespace

EditorRunCommands::EditorRunCommands(Parts parts)
    : m_(parts.machine), loop_(parts.loop), window_(parts.window), status_(parts.status), position_(parts.position),
      source_(parts.window, parts.machine.problem),
      control_(parts.machine.oper, parts.machine.shutdown) {}

double EditorRunCommands::NowSeconds() { return ClockSeconds(m_.wall_clock.Now()); }

int EditorRunCommands::Ask(const std::string& title, const std::string& text, std::vector<std::string> buttons) {
  QuestionBox box;
  box.title = title;
  box.text = text;
  box.buttons = std::move(buttons);
  return m_.oper.Ask(box);
}

void EditorRunCommands::Report(ResultCode code) {
  // An unimplemented code was asked about when its block ran ("Continue Execution?"); the run
  // only ends with it after a No, which needs no second question.
  if (code == ResultCode::Unimplemented) return;
  ReportProblem(code, m_.problem, m_.oper,
                ProblemSettings{m_.config.General.Verbose, m_.config.General.StopOnIllegalCodes, m_.run.DryVerify()});
}

ResultCode EditorRunCommands::RewindToProgramStart() {
  m_.flow.stack.Clear();
  m_.spindle_speed.ProgramStart();  // a program starts in gear 1, whatever gear the last one ended in
  const SourceReset reset = source_.Reset();
  window_.BringProgramCounterIntoView();
  return reset == SourceReset::Ready ? ResultCode::Ok : ResultCode::Problem;
}

ResultCode EditorRunCommands::RunEditorProgram(bool single_step, bool rewind, const std::string& status_text) {
  if (!window_.IsOpen()) {
    m_.problem.Set(kNoFileOpen);
    return ResultCode::Problem;
  }
  const RunningProgram running(m_, source_, control_);
  if (!rewind) source_.TakeCursorLine();
  PromptParts prompt{m_.config, m_.Motion(), m_.oper, m_.problem, m_.shutdown};
  switch (CheckHeldInput(HeldInput::StartInhibit, prompt)) {
    case PromptOutcome::Go: break;
    case PromptOutcome::Refused:
      m_.problem.Set("Start Inhibit line is active,|Start of execution was aborted.");
      return ResultCode::Problem;
    case PromptOutcome::Aborted: return ResultCode::Aborted;
  }
  for (int line : {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3}) m_.Motion().SetLine(line, true);
  // The run's times are taken from the wall clock; the time base runs on untouched, so no
  // waiting motion or timer ever sees time go back.
  if (rewind) {
    if (const ResultCode rewound = RewindToProgramStart(); rewound != ResultCode::Ok) return rewound;
  }
  status_.SetStatusText(status_text);
  const ResultCode code = RunBlocks(single_step);
  status_.SetStatusText(kStoppedText);
  return code;
}

ResultCode EditorRunCommands::RunCurrentLine() {
  if (m_.shutdown.Requested()) {  // a signal ends the run at once, as an abort does
    m_.problem.Set("User abort");
    return ResultCode::Aborted;
  }
  PromptParts prompt{m_.config, m_.Motion(), m_.oper, m_.problem, m_.shutdown};
  switch (CheckHeldInput(HeldInput::BlockHold, prompt)) {
    case PromptOutcome::Go: break;
    case PromptOutcome::Refused:
      m_.problem.Set("Block Inhibit line is active,|Aborting Execution!");
      return ResultCode::Problem;
    case PromptOutcome::Aborted: return ResultCode::Aborted;
  }
  source_.jumped_flag = false;
  if (source_.AtEnd()) {  // lines deleted under the counter
    m_.problem.Set(kEndOfText);
    return ResultCode::Stopped;
  }
  // A copy: the block runs the line as it was read, whatever becomes of the editor's buffer.
  const std::string line = source_.CurrentText();
  return m_.RunLine(line);
}

ResultCode EditorRunCommands::RunBlocks(bool single_step) {
  for (;;) {
    ResultCode code = RunCurrentLine();
    switch (code) {
      case ResultCode::Ok: break;
      case ResultCode::M02End:
      case ResultCode::M30End:
        // The program ends as it would in the run window; for the edit window that is a stop.
        code = ResultCode::Stopped;
        break;
      case ResultCode::Warning:
        // Told once, then the run goes on with the next line; a single step keeps the line, so
        // its command shows the warning.
        if (!single_step) {
          Report(code);
          code = ResultCode::Ok;
        }
        break;
      case ResultCode::Unimplemented: {
        if (!m_.config.General.StopOnIllegalCodes) {
          code = ResultCode::Ok;
          break;
        }
        const ProblemSettings settings{m_.config.General.Verbose, true, m_.run.DryVerify()};
        if (ReportProblem(code, m_.problem, m_.oper, settings) != 2) code = ResultCode::Ok;
        break;
      }
      default: break;
    }
    if (code == ResultCode::Ok && !source_.jumped_flag) code = window_.Advance();  // "EOF" past the last line
    window_.BringProgramCounterIntoView();
    position_.BlockDone(m_.state.MachinePosition);
    // The status column, the closed boxes and the program counter as the block left them: the
    // terminal is not shown otherwise until the run ends.
    loop_.Show();
    // Anything but a block that went well ends the run; a kept warning ends only a single step.
    if (code != ResultCode::Ok || single_step) return code;
  }
}

double EditorRunCommands::CompleteCycle(double started_s, bool report_log_failure) {
  ++m_.run.CycleCounter;
  const DateTime ended = m_.wall_clock.Now();
  const double took = ClockSeconds(ended) - started_s;
  const ResultCode logged =
      AppendLineToFile(kJobLogFile, JobLogLine(window_.FileName(), false, took, ended), m_.problem);
  if (report_log_failure) Report(logged);
  status_.Refresh();
  return took;
}

void EditorRunCommands::ShowCompleted(double took_s) {
  Ask(" Completed ", window_.FileName() + "|~in~|" + DurationText(took_s), {kOkButton});
}

void EditorRunCommands::ResetFile() {
  if (const ResultCode rewound = RewindToProgramStart(); rewound != ResultCode::Ok) Report(rewound);
  m_.run.mode = RunMode::Idle;
}

}  // namespace moltrane
