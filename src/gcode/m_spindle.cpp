// M03, M04, M05, M13, M14 and M50.
#include <cmath>

#include "gcode/machine_m_codes.h"
#include "motion/dry_estimate.h"

namespace moltrane {

namespace {

// What switching the spindle on waits: the coasting of a reversed spindle, then the relay.
std::int32_t SpindleOnWaitMs(const ModalState& modal, const GeneralConfig& general, bool clockwise) {
  const bool coasting = modal.spindle_on && modal.spindle_clockwise != clockwise;
  return (coasting ? general.SpindleTime_ms : 0) + general.RelaySettleTime_ms;
}

ResultCode SpindleOn(MCodeParts& parts, bool clockwise) {
  ModalState& modal = parts.modal;
  const GeneralConfig& general = parts.config.General;
  const std::int32_t wait_ms = SpindleOnWaitMs(modal, general, clockwise);
  // Reversing a turning spindle: power off and let it coast down first.
  if (!parts.DryVerify() && modal.spindle_on && modal.spindle_clockwise != clockwise) {
    parts.op.ShowNotice({clockwise ? " M03 - Spindle ON CW " : " M04 - Spindle ON CCW ",
                         "Spindle already on - Coasting"});
    parts.ports.SetLine(io::kSpindleOn, false);
    parts.time.DelayMs(general.SpindleTime_ms);
    parts.op.CloseNotice();
  }
  modal.spindle_on = true;
  modal.spindle_clockwise = clockwise;
  if (parts.DryVerify()) return parts.EstimatedWaitMs(wait_ms);
  parts.ports.SetLine(io::kSpindleFwd, clockwise);
  parts.time.DelayMs(general.RelaySettleTime_ms);
  parts.ports.SetLine(io::kSpindleOn, true);
  if (parts.spindle_speed != nullptr) parts.spindle_speed->SpindleRun(true);
  parts.op.RefreshStatus();
  return ResultCode::Ok;
}

ResultCode SpindleOnWithCoolant(MCodeParts& parts, bool clockwise) {
  if (parts.DryVerify())
    return parts.EstimatedWaitMs(SpindleOnWaitMs(parts.modal, parts.config.General, clockwise));
  const ResultCode result = SpindleOn(parts, clockwise);
  if (result != ResultCode::Ok) return result;
  return CoolantA(parts);
}

}  // namespace

ResultCode SpindleClockwise(MCodeParts& parts) { return SpindleOn(parts, true); }
ResultCode SpindleCounterClockwise(MCodeParts& parts) { return SpindleOn(parts, false); }
ResultCode SpindleClockwiseCoolant(MCodeParts& parts) { return SpindleOnWithCoolant(parts, true); }
ResultCode SpindleCounterClockwiseCoolant(MCodeParts& parts) {
  return SpindleOnWithCoolant(parts, false);
}

ResultCode SpindleOff(MCodeParts& parts) {
  parts.modal.spindle_on = false;
  parts.modal.spindle_speed = 0;
  if (!parts.DryVerify()) {
    parts.ports.SetLine(io::kSpindleOn, false);
    if (parts.spindle_speed != nullptr) {
      parts.spindle_speed->SpindleRun(false);
      // The speed is now 0: bring the controller there too, or the next M03 without an S word
      // would run at the old speed while the status display shows 0.
      if (parts.spindle_speed->controller.Position() != 0) {
        parts.spindle_speed->controller.ResetRotavel(false);
      }
    }
  }
  parts.op.RefreshStatus();
  return ResultCode::Ok;
}

ResultCode SpindleSpeedCheck(MCodeParts& parts) {
  if (parts.DryVerify())
    return parts.EstimatedWaitMs(static_cast<std::int32_t>(
        std::lround(SpindleMeasureSeconds(parts.modal.spindle_speed) * 1000)));
  if (!parts.measure_spindle) {
    parts.problem.Set("M50 (spindle speed check) is not available.");
    return ResultCode::Problem;
  }
  return parts.measure_spindle();
}

}  // namespace moltrane
