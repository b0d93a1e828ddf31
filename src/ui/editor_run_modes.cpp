// The edit window's ways of running its program: a single step, a single cycle, piecework,
// automated production and the dry verification.
#include "platform/speaker.h"
#include "report/time_text.h"
#include "run/dry_verify_state.h"
#include "ui/editor_run_commands.h"
#include "ui/number_entry.h"

namespace moltrane {

namespace {

constexpr const char* kOkButton = "   ~O~K   ";
constexpr const char* kCancelButton = " ~C~ancel ";
constexpr const char* kRunningText = " RUNNING ";
constexpr Tone kShortBeep{800, 100};

}  // namespace

void EditorRunCommands::SingleStep() {
  if (!window_.IsOpen()) {
    Sound(m_.speaker, m_.time_base, kShortBeep);
    return;
  }
  m_.run.mode = RunMode::SingleStep;
  const ResultCode code = RunEditorProgram(true, false, kRunningText);
  m_.run.mode = RunMode::Idle;
  Report(code);
}

void EditorRunCommands::SingleCycle() {
  if (!window_.IsOpen()) return;
  const int answer = Ask("Confirm",
                         "Ready to Execute " + window_.FileName() +
                             "|Use ~Start~ to run from the beginning|~Resume~ runs from the current position",
                         {" ~S~tart ", " ~R~esume ", " Cancel "});
  if (answer != 0 && answer != 1) return;
  const bool start = answer == 0;
  const double started = NowSeconds();
  m_.run.mode = RunMode::Running;
  const ResultCode code = RunEditorProgram(false, start, kRunningText);
  m_.run.mode = RunMode::Idle;
  if (code != ResultCode::Stopped) return Report(code);
  if (!start) {
    // A resumed run did not make the whole part: counted, but neither logged nor announced.
    ++m_.run.CycleCounter;
    status_.Refresh();
    return;
  }
  ShowCompleted(CompleteCycle(started, true));
}

void EditorRunCommands::Piecework() {
  if (!window_.IsOpen()) return;
  if (Ask(" Piecework production ",
          "Hit ~OK~ to reset the file and begin.|You will be prompted to run again each cycle.",
          {kOkButton, kCancelButton}) != 0) {
    return;
  }
  for (;;) {
    const double started = NowSeconds();
    m_.run.mode = RunMode::Running;
    const ResultCode code = RunEditorProgram(false, true, kRunningText);
    m_.run.mode = RunMode::Idle;
    if (code != ResultCode::Stopped) return Report(code);
    ShowCompleted(CompleteCycle(started, true));
    if (m_.shutdown.Requested()) return;
    if (Ask(" Continue? ", "Hit OK to run it again.", {kOkButton, kCancelButton}) != 0) return;
  }
}

void EditorRunCommands::Automated() {
  if (!window_.IsOpen()) return;
  const std::optional<long> cycles = EnterNumber(m_.oper, {" Automated Production ", "Cycles to run?", 1, 1, 99999});
  if (!cycles) return;
  const long n = *cycles;
  if (Ask(" Confirm? ",
          "Press ~Start~ to run " + std::to_string(n) + " Cycle(s)|File will rewind for each cycle",
          {"  ~S~tart  ", " Cancel "}) != 0) {
    return;
  }
  const double total_start = NowSeconds();
  for (long i = 1; i <= n; ++i) {
    m_.run.mode = RunMode::Running;
    const double started = NowSeconds();
    const ResultCode code = RunEditorProgram(false, true, std::to_string(i) + " of " + std::to_string(n));
    if (code != ResultCode::Ok && code != ResultCode::Stopped) {
      m_.run.mode = RunMode::Idle;
      return Report(code);
    }
    CompleteCycle(started, false);  // unattended: a log line that cannot be written stops nothing
  }
  m_.run.mode = RunMode::Idle;
  const double total = NowSeconds() - total_start;
  Ask("Completed",
      window_.FileName() + "|~" + std::to_string(n) + " cycle(s) in: ~|" + DurationText(total) + "|" +
          "~Cycle average:~|" + DurationText(total / static_cast<double>(n)),
      {kOkButton});
}

void EditorRunCommands::DryVerify() {
  if (!window_.IsOpen()) return;
  const int answer = Ask(" Confirm ",
                         "Ready to Dry Verify " + window_.FileName() +
                             "|Use ~Start~ to rewind and verify from the beginning|~Resume~ verifies code from "
                             "the current line on",
                         {" ~S~tart ", " ~R~esume ", " ~C~ancel "});
  if (answer != 0 && answer != 1) return;
  const bool start = answer == 0;
  // The cursor the operator moved is where the verification starts, and where it leaves the
  // program counter afterwards.
  if (!start) source_.TakeCursorLine();
  const std::int32_t counter = window_.ProgramCounter();
  m_.run.estimated_run_time_s = 0;
  ResultCode code = ResultCode::Ok;
  {
    // It moves nothing, so it leaves nothing changed either: put back on every way out.
    const DryVerifyState saved(m_.config, m_.state, m_.modal, m_.tools, m_.fixtures, m_.motion_state, m_.flow.stack,
                               source_);
    m_.run.mode = RunMode::DryVerify;
    code = RunEditorProgram(false, start, "VERIFYING");
    m_.run.mode = RunMode::Idle;
  }
  // Going back by the program start misses a counter on a header line or in a text without a
  // program start; the counter is put back as it was.
  if (window_.ProgramCounter() != counter) window_.SetProgramCounter(counter);
  window_.BringProgramCounterIntoView();
  status_.Refresh();
  if (code != ResultCode::Ok && code != ResultCode::Stopped) return Report(code);
  Ask(" Verified ",
      "Estimated run time is:|" + DurationText(m_.run.estimated_run_time_s) + "||No syntax problems found.",
      {kOkButton});
}

}  // namespace moltrane
