// The M codes that switch single outputs or change the feed override: coolant, drive enables,
// collet, PLC handshake output, M19's refusal, M48 and M49.
#include "gcode/block_words.h"
#include "gcode/m_handlers.h"

namespace moltrane {

namespace {

// The line is checked before the dry-verification exit, so a verification fails where the run
// would. A run holds the line on for time_ms; a verification only counts that time.
ResultCode PulseColletLine(ExecutorParts& parts, int line, std::int32_t time_ms,
                           const char* missing) {
  if (!parts.LineEnabled(line)) {
    parts.problem.Set(missing);
    return ResultCode::Problem;
  }
  if (parts.DryVerify()) return parts.EstimatedWaitMs(time_ms);
  parts.motion.SetLine(line, true);
  parts.motion.DelayMs(time_ms, parts.shutdown);
  // Reached even when a shut-down request cuts the delay short, so the output does not stay on.
  parts.motion.SetLine(line, false);
  return ResultCode::Ok;
}

// Needs no check for undefined lines: SetLine does nothing for a disabled one, and the result is
// still Ok.
ResultCode SetDrives(ExecutorParts& parts, bool on) {
  if (parts.DryVerify()) return ResultCode::Ok;
  for (int line : {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3}) {
    parts.motion.SetLine(line, on);
  }
  return ResultCode::Ok;
}

// Sets a level and returns at once, with no pulse or wait. The caller supplies the text for an
// unconfigured line because it names the M code.
ResultCode SetPlcOutput(ExecutorParts& parts, bool on, const char* missing) {
  if (!parts.LineEnabled(io::kPlcOut)) {
    parts.problem.Set(missing);
    return ResultCode::Problem;
  }
  if (parts.DryVerify()) return ResultCode::Ok;
  parts.motion.SetLine(io::kPlcOut, on);
  return ResultCode::Ok;
}

}  // namespace

// The modal flag changes in dry verification too, although SetLine then switches nothing. Coolant
// B is left as it is, so both can be on together.
ResultCode CoolantA(ExecutorParts& parts) {
  parts.modal.coolant_a = true;
  parts.motion.SetLine(io::kCoolantA, true);
  return ResultCode::Ok;
}

ResultCode CoolantB(ExecutorParts& parts) {
  parts.modal.coolant_b = true;
  parts.motion.SetLine(io::kCoolantB, true);
  return ResultCode::Ok;
}

ResultCode CoolantOff(ExecutorParts& parts) {
  parts.modal.coolant_a = false;
  parts.modal.coolant_b = false;
  parts.motion.SetLine(io::kCoolantA, false);
  parts.motion.SetLine(io::kCoolantB, false);
  return ResultCode::Ok;
}

ResultCode DrivesEnable(ExecutorParts& parts) { return SetDrives(parts, true); }
ResultCode DrivesDisable(ExecutorParts& parts) { return SetDrives(parts, false); }

// Switches nothing and returns Warning, where an undefined collet or PLC line returns Problem.
ResultCode OrientedSpindleStop(ExecutorParts& parts) {
  parts.problem.Set("M19 (oriented spindle stop) is not implemented.");
  return ResultCode::Warning;
}

ResultCode ColletOpen(ExecutorParts& parts) {
  return PulseColletLine(parts, io::kColletOpen, parts.config.General.ColletOpenTime_ms,
                         "Collet open line (output) not defined.");
}

ResultCode ColletClose(ExecutorParts& parts) {
  return PulseColletLine(parts, io::kColletClose, parts.config.General.ColletCloseTime_ms,
                         "Collet closure line (output) not defined.");
}

ResultCode FeedOverrideOn(ExecutorParts& parts) {
  ModalState& modal = parts.modal;
  modal.feed_override = modal.saved_feed_override;
  // A saved value outside 0.1 to 10 is replaced: 0.05 becomes 1, while 0.1 and 10 themselves are
  // kept.
  if (modal.feed_override < 0.1 || modal.feed_override > 10) modal.feed_override = 1;
  return ResultCode::Ok;
}

ResultCode FeedOverrideOff(ExecutorParts& parts) {
  ModalState& modal = parts.modal;
  // Saved before the overwrite, or M48 would find only the 1 to bring back.
  modal.saved_feed_override = modal.feed_override;
  modal.feed_override = 1;
  return ResultCode::Ok;
}

ResultCode PlcOutputOff(ExecutorParts& parts) {
  return SetPlcOutput(parts, false, "PLC handshake output not configured; required for M70");
}

ResultCode PlcOutputOn(ExecutorParts& parts) {
  return SetPlcOutput(parts, true, "PLC handshake output not configured; required for M71");
}

}  // namespace moltrane
