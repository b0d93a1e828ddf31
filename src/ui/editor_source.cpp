/*
 * Presents the edit window's program as a position that can be read, stepped, rewound and jumped.
 * The position is the window's program counter plus `past_end_`, which marks having run beyond the
 * last line.
 */
#include "ui/editor_source.h"

namespace moltrane {

std::int32_t EditorSource::CurrentLine() const {
  return past_end_ ? window_.LineCount() + 1 : window_.ProgramCounter();
}

bool EditorSource::AtEnd() const {
  // The operator may have deleted lines under the counter, or closed the window.
  return past_end_ || !window_.IsOpen() || window_.ProgramCounter() > window_.LineCount();
}

const std::string& EditorSource::CurrentText() const {
  // The result is a reference, so the empty text needs static storage to outlive the call.
  static const std::string kNone;
  return AtEnd() ? kNone : window_.LineText(window_.ProgramCounter());
}

void EditorSource::Advance() {
  if (AtEnd()) return;
  if (window_.Advance() != ResultCode::Ok) past_end_ = true;
}

SourceReset EditorSource::Reset() {
  jumped_flag = false;
  past_end_ = false;
  if (!window_.IsOpen()) {
    problem_.Set(kNoFileOpen);
    return SourceReset::Failed;
  }
  return window_.Rewind() == ResultCode::Ok ? SourceReset::Ready : SourceReset::NoProgramStart;
}

void EditorSource::GoToLine(std::int32_t line) {
  // Only a failed reset stops the jump; without a program start it goes on from wherever the
  // rewind left the counter.
  if (line < CurrentLine() && Reset() == SourceReset::Failed) return;
  if (AtEnd() || line <= CurrentLine()) return;
  // With 10 lines and the counter on 3, a jump to 15 puts the counter on 10 and sets `past_end_`,
  // so CurrentLine() gives 11.
  const std::int32_t target = line > window_.LineCount() ? window_.LineCount() : line;
  if (target > window_.ProgramCounter()) window_.SetProgramCounter(target);
  if (line > window_.LineCount()) past_end_ = true;
}

bool EditorSource::TakeCursorLine() {
  if (!window_.IsOpen() || !window_.CursorMoved()) return false;
  if (window_.SetProgramCounter(window_.Editor()->CursorLine()) != ResultCode::Ok) return false;
  // The counter names a real line again, so an end reached earlier no longer holds.
  past_end_ = false;
  return true;
}

}  // namespace moltrane
