// M00, M01, M02 and M30: the program's halts and ends, and the spindle switching the
// emergency-stop path needs.
#include "gcode/m_handlers.h"

namespace moltrane {

namespace {

constexpr std::size_t kHaltCommentLength = 60;

ResultCode AskHalt(ExecutorParts& parts, const char* title, const char* abort_text) {
  QuestionBox box;
  box.title = title;
  box.text = CommentText(parts.block).substr(0, kHaltCommentLength) + "||Select Action?";
  box.buttons = {" ~C~ontinue ", "  ~A~bort  "};
  box.extra_keys = {'C', 'A'};
  box.escape_allowed = false;
  box.go_on_button = 0;
  const int choice = parts.op.Ask(box);
  if (choice == 0 && !parts.shutdown.Requested()) return ResultCode::Ok;
  parts.problem.Set(abort_text);
  return ResultCode::Aborted;
}

}  // namespace

ResultCode ProgramHalt(ExecutorParts& parts) {
  if (parts.run.DryVerify()) return ResultCode::Ok;
  if (parts.disk != nullptr) {
    parts.problem.Set(CommentText(parts.block));
    return parts.disk->M00Halt();
  }
  return AskHalt(parts, "M00 - Program Halt", "User aborted at M00 stop");
}

ResultCode OptionalHalt(ExecutorParts& parts) {
  if (parts.run.DryVerify() || !parts.state.Halt_On_M01) return ResultCode::Ok;
  if (parts.disk != nullptr) {
    parts.problem.Set(CommentText(parts.block));
    return parts.disk->M01Halt();
  }
  return AskHalt(parts, "M01 - Optional Program Halt", "User aborted at M01 stop");
}

ResultCode ProgramEnd(ExecutorParts& parts) {
  if (parts.disk != nullptr) {
    parts.problem.Set(CommentText(parts.block));
    return ResultCode::M02End;
  }
  parts.problem.Set("M02");
  return ResultCode::Stopped;
}

ResultCode ProgramEndAndRewind(ExecutorParts& parts) {
  parts.problem.Set("M30");
  if (parts.disk != nullptr) {
    parts.problem.Set(CommentText(parts.block));
    return parts.disk->M30Stop();
  }
  // The edit window's rewind joins here with the program-flow handlers.
  return ResultCode::Stopped;
}

void SwitchSpindleOff(ExecutorParts& parts) {
  parts.modal.spindle_on = false;
  parts.modal.spindle_speed = 0;
  if (!parts.run.DryVerify()) {
    parts.motion.SetLine(io::kSpindleOn, false);
    if (parts.hooks.SpindleRun) parts.hooks.SpindleRun(false);
  }
  parts.op.RefreshStatus();
}

void SwitchSpindleOn(ExecutorParts& parts, bool clockwise) {
  parts.modal.spindle_on = true;
  parts.modal.spindle_clockwise = clockwise;
  if (parts.run.DryVerify()) return;
  parts.motion.SetLine(io::kSpindleFwd, clockwise);
  parts.motion.SetLine(io::kSpindleOn, true);
  if (parts.hooks.SpindleRun) parts.hooks.SpindleRun(true);
  parts.op.RefreshStatus();
}

}  // namespace moltrane
