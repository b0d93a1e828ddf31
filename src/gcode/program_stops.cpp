// M00, M01, M02 and M30: the program's halts and ends, and the spindle switching the
// emergency-stop path needs.
#include "gcode/m_handlers.h"

namespace moltrane {

namespace {

ResultCode Halt(ExecutorParts& parts, HaltKind kind) {
  const std::string comment = CommentText(parts.block);
  const HaltChoice choice = parts.control.Halt(kind, comment);
  // A Continue given while a shut-down is requested still counts as an abort.
  if (choice == HaltChoice::Continue && !parts.shutdown.Requested()) return ResultCode::Ok;
  const bool m00 = kind == HaltKind::M00;
  // A run window gets a code of its own for each halt, with the block's comment as text; elsewhere
  // both halts end in Aborted and only the text tells them apart.
  if (parts.control.RunWindow()) {
    parts.problem.Set(comment);
    return m00 ? ResultCode::M00Abort : ResultCode::M01Abort;
  }
  parts.problem.Set(m00 ? "User aborted at M00 stop" : "User aborted at M01 stop");
  return ResultCode::Aborted;
}

}  // namespace

ResultCode ProgramHalt(ExecutorParts& parts) {
  if (parts.DryVerify()) return ResultCode::Ok;
  return Halt(parts, HaltKind::M00);
}

ResultCode OptionalHalt(ExecutorParts& parts) {
  // The stop is passed over unless the operator's switch is on.
  if (parts.DryVerify() || !parts.state.Halt_On_M01) return ResultCode::Ok;
  return Halt(parts, HaltKind::M01);
}

ResultCode ProgramEnd(ExecutorParts& parts) {
  // Both ways out return something other than Ok, with the text set first.
  if (parts.control.RunWindow()) {
    parts.problem.Set(CommentText(parts.block));
    return ResultCode::M02End;
  }
  parts.problem.Set("M02");
  return ResultCode::Stopped;
}

ResultCode ProgramEndAndRewind(ExecutorParts& parts) {
  if (parts.control.RunWindow()) {
    const std::string comment = CommentText(parts.block);
    parts.problem.Set(comment);
    // An acknowledged stop keeps the comment as its text; any other answer overwrites it and
    // becomes Critical.
    if (parts.control.ProgramStop(comment) == ProgramStopChoice::Acknowledged) return ResultCode::M30End;
    parts.problem.Set("M30 - Unhandled User Response");
    return ResultCode::Critical;
  }
  if (parts.run.mode != RunMode::Mdi && parts.config.Dialect.RewindOnM30) {
    // A failed rewind is returned in place of Stopped, and the "M30" text is not set.
    if (const ResultCode rewound = parts.flow.RewindAtEnd(); rewound != ResultCode::Ok) return rewound;
  }
  parts.problem.Set("M30");
  return ResultCode::Stopped;
}

void SwitchSpindleOff(ExecutorParts& parts) {
  // The modal state changes before the output is switched, and the status is refreshed last, when
  // both are done.
  parts.modal.spindle_on = false;
  parts.modal.spindle_speed = 0;
  parts.spindle.Off();
  parts.op.RefreshStatus();
}

void SwitchSpindleOn(ExecutorParts& parts, bool clockwise) {
  // The speed is left as it stands, so it is still 0 after SwitchSpindleOff unless set since.
  parts.modal.spindle_on = true;
  parts.modal.spindle_clockwise = clockwise;
  parts.spindle.On(clockwise);
  parts.op.RefreshStatus();
}

}  // namespace moltrane
