#pragma once
// Plain report lines of start-up and shut-down, mirrored into the trace file under -DEBUG.
// While the full-screen interface is up (`ui_active`) report lines reach only the trace.
#include <string>
#include <string_view>

#include "platform/console.h"

namespace moltrane {

class Reporter {
 public:
  explicit Reporter(Console& console) : console_(&console) {}

  // Appends to the pending line; on the console without ending its line.
  void ReportText(std::string_view text);
  // Appends, traces the whole pending line, empties it; on the console as a finished line.
  void ReportLine(std::string_view text);
  // One line to the trace file when tracing is on; a line that cannot be written is lost.
  void Trace(std::string_view line);

  // Report lines in black on white while on (warnings of the start-up report).
  void SetInverse(bool on) { console_->SetInverse(on); }
  Console& GetConsole() { return *console_; }

  bool ui_active = false;
  bool trace_enabled = false;
  std::string trace_path = "DEBUG.TXT";

 private:
  Console* console_;
  std::string pending_;
};

}  // namespace moltrane
