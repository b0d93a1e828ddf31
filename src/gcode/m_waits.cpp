// The M codes that wait on an input with a window open: the clamp (M10, M11) and the PLC
// handshake (M72, M73). Both poll the keyboard, so the operator can skip the wait.
#include <string>

#include "gcode/machine_m_codes.h"

namespace moltrane {

namespace {

constexpr int kClampSelectBits = 4;

ResultCode Clamp(MCodeParts& parts, bool close) {
  // The two relay settles; how soon the sensor answers is the clamp's own affair.
  if (parts.DryVerify()) return parts.EstimatedWaitMs(2 * parts.config.General.RelaySettleTime_ms);
  const int sense = close ? io::kClampSenseClosed : io::kClampSenseOpened;
  const struct {
    int line;
    const char* missing;
  } required[] = {
      {sense, close ? "Clamp closure sense pin not configured."
                    : "Clamp open sense pin not configured."},
      {io::kClampMotorOn, "Clamp drive pin not configured."},
      {io::kClampClosed, "Clamp direction pin not configured."},
  };
  for (const auto& r : required) {
    if (!parts.LineEnabled(r.line)) {
      parts.problem.Set(r.missing);
      return ResultCode::Problem;
    }
  }
  const int clamp = WordInt(parts.block, 'Q') % 16;
  PortBank& ports = parts.ports;
  TimeBase& time = parts.time;
  const std::int32_t settle_ms = parts.config.General.RelaySettleTime_ms;
  ports.SetLine(io::kClampMotorOn, false);
  for (int bit = 0; bit < kClampSelectBits; ++bit) {
    ports.SetLine(io::kClampBit0 + bit, ((clamp >> bit) & 1) != 0);
  }
  time.DelayMs(settle_ms);
  parts.op.ShowNotice({(close ? " Closing clamp " : " Opening clamp ") + std::to_string(clamp),
                       " Operation will time out after 15 seconds.|"
                       " Press ~any key~ to skip through... "});
  ports.SetLine(io::kClampClosed, close);
  time.DelayMs(settle_ms);
  ports.SetLine(io::kClampMotorOn, true);
  // No time-out is reported: after ClampDelay the block goes on as after a closure.
  time.ReadTime();
  const double deadline = time.TimeNow + parts.config.General.ClampDelay * 1e-3 * TicksPerSecond;
  const bool estop_enabled = parts.LineEnabled(io::kEmergencyStop);
  // Polled once a millisecond: the wait sleeps between polls instead of spinning.
  while (!time.ShutdownRequested()) {
    time.ReadTime();
    ports.ReadInputs();
    if (estop_enabled && ports.LineActive(io::kEmergencyStop)) break;
    if (ports.LineActive(sense) || time.TimeNow >= deadline) break;
    if (parts.op.KeyWaiting()) {
      parts.op.ReadKey();
      break;
    }
    time.PollPause();
  }
  parts.op.CloseNotice();
  return ResultCode::Ok;
}

ResultCode PlcWait(MCodeParts& parts, bool active) {
  const std::string code = active ? "M73" : "M72";
  if (!parts.LineEnabled(io::kPlcIn)) {
    parts.problem.Set(code + " (PLC wait) input is not configured");
    return ResultCode::Warning;
  }
  if (parts.DryVerify()) return ResultCode::Ok;
  parts.op.ShowNotice({" " + code + " Handshake ",
                       std::string(active ? "Waiting for PLC input line to go Active..."
                                          : "Waiting for PLC input line to go inactive...") +
                           "|Press ~any key~ to skip through "});
  TimeBase& time = parts.time;
  while (!parts.op.KeyWaiting() && !time.ShutdownRequested()) {
    time.ReadTime();
    parts.ports.ReadInputs();
    if (parts.ports.LineActive(io::kPlcIn) == active) {
      parts.op.CloseNotice();
      return ResultCode::Ok;
    }
    time.PollPause();  // once a millisecond, sleeping between polls
  }
  parts.op.ReadKey();
  parts.op.CloseNotice();
  parts.problem.Set("Aborted from " + code + " (PLC wait).");
  return ResultCode::Aborted;
}

}  // namespace

ResultCode ClampClose(MCodeParts& parts) { return Clamp(parts, true); }
ResultCode ClampOpen(MCodeParts& parts) { return Clamp(parts, false); }
ResultCode PlcWaitInactive(MCodeParts& parts) { return PlcWait(parts, false); }
ResultCode PlcWaitActive(MCodeParts& parts) { return PlcWait(parts, true); }

}  // namespace moltrane
