/*
 * Gathers pieces of a report until their line is finished, so the trace gets whole lines while the
 * console gets each piece at once.
 */
#include "report/reporter.h"

#include "report/problem_text.h"
#include "report/text_file.h"

namespace moltrane {

void Reporter::ReportText(std::string_view text) {
  pending_.append(text);
  if (!ui_active) console_->Write(text);
}

void Reporter::ReportLine(std::string_view text) {
  pending_.append(text);
  Trace(pending_);
  pending_.clear();
  if (!ui_active) {
    console_->Write(text);
    console_->EndLine();
  }
}

void Reporter::Trace(std::string_view line) {
  if (!trace_enabled) return;
  // Takes the message of a failed write, which is dropped.
  ProblemText ignored;
  AppendLineToFile(trace_path, line, ignored);
}

}  // namespace moltrane
