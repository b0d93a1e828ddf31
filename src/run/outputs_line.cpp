/*
 * Builds one text from the enabled lines below kFirstInputLine, in number order; with none enabled
 * it is just "Outputs:".
 */
#include "run/outputs_line.h"

namespace moltrane {

std::string OutputsLine(const MachineConfig& config,
                        const std::function<bool(int line)>& line_active) {
  std::string text = "Outputs:";
  for (int line = 1; line < kFirstInputLine; ++line) {
    if (!config.Line(line).Enabled) continue;
    text += " " + IoLineSectionName(line) + "=" + (line_active(line) ? "1" : "0");
  }
  return text;
}

}  // namespace moltrane
