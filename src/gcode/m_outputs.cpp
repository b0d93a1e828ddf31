// The M codes that switch single outputs or change the feed override: coolant, drive enables,
// collet, PLC handshake output, M19's refusal, M48 and M49.
#include "gcode/machine_m_codes.h"

namespace moltrane {

namespace {

ResultCode PulseColletLine(MCodeParts& parts, int line, std::int32_t time_ms,
                           const char* missing) {
  if (!parts.LineEnabled(line)) {
    parts.problem.Set(missing);
    return ResultCode::Problem;
  }
  if (parts.DryVerify()) return parts.EstimatedWaitMs(time_ms);
  parts.ports.SetLine(line, true);
  parts.time.DelayMs(time_ms);
  parts.ports.SetLine(line, false);
  return ResultCode::Ok;
}

ResultCode SetDrives(MCodeParts& parts, bool on) {
  if (parts.DryVerify()) return ResultCode::Ok;
  for (int line : {io::kDriveEnable1, io::kDriveEnable2, io::kDriveEnable3}) {
    parts.ports.SetLine(line, on);
  }
  return ResultCode::Ok;
}

ResultCode SetPlcOutput(MCodeParts& parts, bool on, const char* missing) {
  if (parts.DryVerify()) return ResultCode::Ok;
  if (!parts.LineEnabled(io::kPlcOut)) {
    parts.problem.Set(missing);
    return ResultCode::Problem;
  }
  parts.ports.SetLine(io::kPlcOut, on);
  return ResultCode::Ok;
}

}  // namespace

ResultCode CoolantA(MCodeParts& parts) {
  parts.modal.coolant_a = true;
  parts.ports.SetLine(io::kCoolantA, true);
  return ResultCode::Ok;
}

ResultCode CoolantB(MCodeParts& parts) {
  parts.modal.coolant_b = true;
  parts.ports.SetLine(io::kCoolantB, true);
  return ResultCode::Ok;
}

ResultCode CoolantOff(MCodeParts& parts) {
  parts.modal.coolant_a = false;
  parts.modal.coolant_b = false;
  parts.ports.SetLine(io::kCoolantA, false);
  parts.ports.SetLine(io::kCoolantB, false);
  return ResultCode::Ok;
}

ResultCode DrivesEnable(MCodeParts& parts) { return SetDrives(parts, true); }
ResultCode DrivesDisable(MCodeParts& parts) { return SetDrives(parts, false); }

ResultCode OrientedSpindleStop(MCodeParts& parts) {
  parts.problem.Set("M19 (oriented spindle stop) is not implemented.");
  return ResultCode::Warning;
}

ResultCode ColletOpen(MCodeParts& parts) {
  return PulseColletLine(parts, io::kColletOpen, parts.config.General.ColletOpenTime_ms,
                         "Collet open line (output) not defined.");
}

ResultCode ColletClose(MCodeParts& parts) {
  return PulseColletLine(parts, io::kColletClose, parts.config.General.ColletCloseTime_ms,
                         "Collet closure line (output) not defined.");
}

ResultCode FeedOverrideOn(MCodeParts& parts) {
  ModalState& modal = parts.modal;
  modal.feed_override = modal.saved_feed_override;
  if (modal.feed_override < 0.1 || modal.feed_override > 10) modal.feed_override = 1;
  return ResultCode::Ok;
}

ResultCode FeedOverrideOff(MCodeParts& parts) {
  ModalState& modal = parts.modal;
  modal.saved_feed_override = modal.feed_override;
  modal.feed_override = 1;
  return ResultCode::Ok;
}

ResultCode PlcOutputOff(MCodeParts& parts) {
  return SetPlcOutput(parts, false, "PLC handshake output not configured; required for M70");
}

ResultCode PlcOutputOn(MCodeParts& parts) {
  return SetPlcOutput(parts, true, "PLC handshake output not configured; required for M71");
}

}  // namespace moltrane
