/*
 * Switches the spindle lines and tells the speed unit, leaving both alone in dry verification.
 */
#include "motion/machine_spindle.h"

namespace moltrane {

void MachineSpindle::Off() {
  if (run_.DryVerify()) return;
  ports_.SetLine(io::kSpindleOn, false);
  speed_.SpindleRun(false);
}

void MachineSpindle::On(bool clockwise) {
  if (run_.DryVerify()) return;
  ports_.SetLine(io::kSpindleFwd, clockwise);
  // The direction line gets its settling time before the spindle line comes on.
  time_.DelayMs(config_.General.RelaySettleTime_ms);
  ports_.SetLine(io::kSpindleOn, true);
  speed_.SpindleRun(true);
}

void MachineSpindle::SpeedToZero() {
  if (run_.DryVerify()) return;
  if (speed_.controller.Position() != 0) speed_.controller.ResetRotavel(false);
}

}  // namespace moltrane
