// M03, M04, M05, M13, M14 and M50.
#include "gcode/m_handlers.h"
#include <cmath>

#include "motion/dry_estimate.h"
#include "motion/spindle_measure.h"

namespace moltrane {

namespace {

// What switching the spindle on waits: the coasting of a reversed spindle, then the relay.
std::int32_t SpindleOnWaitMs(const ModalState& modal, const GeneralConfig& general, bool clockwise) {
  const bool coasting = modal.spindle_on && modal.spindle_clockwise != clockwise;
  return (coasting ? general.SpindleTime_ms : 0) + general.RelaySettleTime_ms;
}

ResultCode SpindleOn(ExecutorParts& parts, bool clockwise) {
  ModalState& modal = parts.modal;
  const std::int32_t wait_ms = SpindleOnWaitMs(modal, parts.config.General, clockwise);
  // Reversing a turning spindle: power off and let it coast down first.
  if (!parts.DryVerify() && modal.spindle_on && modal.spindle_clockwise != clockwise) {
    parts.op.ShowNotice({clockwise ? " M03 - Spindle ON CW " : " M04 - Spindle ON CCW ",
                         "Spindle already on - Coasting"});
    parts.spindle.Off();
    parts.motion.DelayMs(parts.config.General.SpindleTime_ms, parts.shutdown);
    parts.op.CloseNotice();
  }
  modal.spindle_on = true;
  modal.spindle_clockwise = clockwise;
  if (parts.DryVerify()) return parts.EstimatedWaitMs(wait_ms);
  SwitchSpindleOn(parts, clockwise);
  return ResultCode::Ok;
}

ResultCode SpindleOnWithCoolant(ExecutorParts& parts, bool clockwise) {
  if (parts.DryVerify()) return parts.EstimatedWaitMs(SpindleOnWaitMs(parts.modal, parts.config.General, clockwise));
  const ResultCode result = SpindleOn(parts, clockwise);
  if (result != ResultCode::Ok) return result;
  return CoolantA(parts);
}

}  // namespace

ResultCode SpindleClockwise(ExecutorParts& parts) { return SpindleOn(parts, true); }
ResultCode SpindleCounterClockwise(ExecutorParts& parts) { return SpindleOn(parts, false); }
ResultCode SpindleClockwiseCoolant(ExecutorParts& parts) { return SpindleOnWithCoolant(parts, true); }
ResultCode SpindleCounterClockwiseCoolant(ExecutorParts& parts) {
  return SpindleOnWithCoolant(parts, false);
}

ResultCode SpindleOff(ExecutorParts& parts) {
  SwitchSpindleOff(parts);
  // The speed is now 0: bring the controller there too, or the next M03 without an S word
  // would run at the old speed while the status display shows 0.
  parts.spindle.SpeedToZero();
  return ResultCode::Ok;
}

ResultCode SpindleSpeedCheck(ExecutorParts& parts) {
  if (parts.DryVerify()) {
    // The check the measurement makes first; then only its time is counted.
    if (!parts.LineEnabled(io::kSpindleIndex)) {
      parts.problem.Set(kIndexNotDefined);
      return ResultCode::Problem;
    }
    return parts.EstimatedWaitMs(
        static_cast<std::int32_t>(std::lround(SpindleMeasureSeconds(parts.modal.spindle_speed) * 1000)));
  }
  return parts.motion.MeasureSpindle();
}

}  // namespace moltrane
