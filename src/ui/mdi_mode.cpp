#include "ui/mdi_mode.h"

#include "gcode/block_executor.h"
#include "gcode/block_parser.h"
#include "report/report_problem.h"
#include "report/text_file.h"
#include "report/time_text.h"

namespace moltrane {

namespace {
constexpr const char* kRunning = " RUNNING ";
constexpr const char* kStopped = " STOPPED ";
}  // namespace

void MdiMode::Run() {
  Machine& m = p_.machine;
  const EntryBox prompt{"Enter single block of code", "Code: ", EntryKind::Text, kMdiMaxBlock, 0, 0};
  // Both live only while MDI runs: every entry writes a new header and starts from an empty
  // prompt.
  bool header_written = false;
  std::string last_block;
  while (!m.shutdown.Requested()) {
    std::string text = m.config.General.ClearMDIPrompt ? std::string() : last_block;
    if (!m.oper.Enter(prompt, text)) return;
    if (!header_written) {
      // A log that cannot be written is reported with the block's own line below, once.
      AppendLineToFile(kMdiLogName, "(Session:  " + DateTimeText(m.wall_clock.Now()) + ")", m.problem);
      header_written = true;
    }
    last_block = text;
    Execute(text);
    if (AppendLineToFile(kMdiLogName, text, m.problem) != ResultCode::Ok) Report(ResultCode::Problem);
    p_.status.Refresh();
  }
}

// Parsed first and on its own: a line that does not parse switches nothing on and runs nothing.
void MdiMode::Execute(const std::string& text) {
  Machine& m = p_.machine;
  ParserParts parser = m.Parser();
  const ResultCode parsed = ParseBlock(text, parser);
  if (parsed != ResultCode::Ok) return Report(parsed);

  m.drive.SetDriveEnables(true);
  m.run.mode = RunMode::Mdi;
  p_.status.SetStatusText(kRunning);
  ExecutorParts parts = m.Executor();
  const ResultCode result = ExecuteBlock(parts);
  p_.status.SetStatusText(kStopped);
  Report(result);
  m.run.mode = RunMode::Idle;
}

void MdiMode::Report(ResultCode result) {
  if (result == ResultCode::Ok) return;
  const Machine& m = p_.machine;
  const ProblemSettings settings{m.config.General.Verbose, m.config.General.StopOnIllegalCodes, m.run.DryVerify()};
  ReportProblem(result, m.problem, m.oper, settings);
}

}  // namespace moltrane
