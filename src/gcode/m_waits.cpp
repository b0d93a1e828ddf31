// The M codes that wait on an input with a window open: the clamp (M10, M11) and the PLC
// handshake (M72, M73). Both poll the keyboard, so the operator can skip the wait.
#include <string>

#include "gcode/block_words.h"
#include "gcode/m_handlers.h"

namespace moltrane {

namespace {

constexpr int kClampSelectBits = 4;

ResultCode Clamp(ExecutorParts& parts, bool close) {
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
  // A verification makes the checks the run makes and counts the two relay settles; how soon
  // the sensor answers is the clamp's own affair.
  if (parts.DryVerify()) return parts.EstimatedWaitMs(2 * parts.config.General.RelaySettleTime_ms);
  const int clamp = WordInt(parts.block, 'Q') % 16;
  HandlerMotion& machine = parts.motion;
  const std::int32_t settle_ms = parts.config.General.RelaySettleTime_ms;
  machine.SetLine(io::kClampMotorOn, false);
  for (int bit = 0; bit < kClampSelectBits; ++bit) {
    machine.SetLine(io::kClampBit0 + bit, ((clamp >> bit) & 1) != 0);
  }
  machine.DelayMs(settle_ms, parts.shutdown);
  parts.op.ShowNotice({(close ? " Closing clamp " : " Opening clamp ") + std::to_string(clamp),
                       " Operation will time out after 15 seconds.|"
                       " Press ~any key~ to skip through... "});
  machine.SetLine(io::kClampClosed, close);
  machine.DelayMs(settle_ms, parts.shutdown);
  machine.SetLine(io::kClampMotorOn, true);
  // No time-out is reported: after ClampDelay the block goes on as after a closure.
  const double deadline_s = machine.ReadSeconds() + parts.config.General.ClampDelay * 1e-3;
  const bool estop_enabled = parts.LineEnabled(io::kEmergencyStop);
  // Polled once a millisecond: the wait sleeps between polls instead of spinning.
  while (!parts.shutdown.Requested()) {
    const double now_s = machine.ReadSeconds();
    machine.ReadInputs();
    if (estop_enabled && machine.LineActive(io::kEmergencyStop)) break;
    if (machine.LineActive(sense) || now_s >= deadline_s) break;
    if (parts.op.KeyWaiting()) {
      parts.op.ReadKey();
      break;
    }
    machine.PollPause();
  }
  parts.op.CloseNotice();
  return ResultCode::Ok;
}

ResultCode PlcWait(ExecutorParts& parts, bool active) {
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
  HandlerMotion& machine = parts.motion;
  while (!parts.op.KeyWaiting() && !parts.shutdown.Requested()) {
    machine.ReadSeconds();
    machine.ReadInputs();
    if (machine.LineActive(io::kPlcIn) == active) {
      parts.op.CloseNotice();
      return ResultCode::Ok;
    }
    machine.PollPause();  // once a millisecond, sleeping between polls
  }
  parts.op.ReadKey();
  parts.op.CloseNotice();
  parts.problem.Set("Aborted from " + code + " (PLC wait).");
  return ResultCode::Aborted;
}

}  // namespace

ResultCode ClampClose(ExecutorParts& parts) { return Clamp(parts, true); }
ResultCode ClampOpen(ExecutorParts& parts) { return Clamp(parts, false); }
ResultCode PlcWaitInactive(ExecutorParts& parts) { return PlcWait(parts, false); }
ResultCode PlcWaitActive(ExecutorParts& parts) { return PlcWait(parts, true); }

}  // namespace moltrane
