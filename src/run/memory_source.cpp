/*
 * Moves a 1-based program counter over lines held in memory; one past the last line is the end,
 * where the text reads as empty.
 */
#include "run/memory_source.h"

namespace moltrane {

const std::string& MemorySource::CurrentText() const {
  static const std::string kNone;
  return AtEnd() ? kNone : lines_[static_cast<std::size_t>(current_line_ - 1)];
}

SourceReset MemorySource::Reset() {
  current_line_ = 1;
  jumped_flag = false;
  if (lines_.empty() || !SameMarker(lines_.front(), kLegacyMarker)) return SourceReset::Ready;
  for (std::int32_t n = 1; n <= LineCount(); ++n) {
    current_line_ = n;
    if (!SameMarker(lines_[static_cast<std::size_t>(n - 1)], kProgramStartMarker)) continue;
    if (n == LineCount()) break;
    current_line_ = n + 1;
    return SourceReset::Ready;
  }
  problem_->Set("Could not find \"{program start}\" phrase.");
  return SourceReset::NoProgramStart;
}

void MemorySource::GoToLine(std::int32_t line) {
  if (line < current_line_) Reset();
  while (current_line_ < line && !AtEnd()) ++current_line_;
}

}  // namespace moltrane
