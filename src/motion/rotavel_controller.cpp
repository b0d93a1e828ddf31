/*
 * Drives an external speed setting by pulses on port pins and keeps the count of where it stands.
 * Resets and position changes both go through StepMany, which paces the pulses, and Step, which
 * forms one pulse in the port's two images. The count means something only after a reset has run
 * the device against its lower end. Without a configured controller the public operations return
 * with no effect.
 */
#include "motion/rotavel_controller.h"

#include <cstdlib>

namespace moltrane {

bool ValidRotavelPin(int pin) { return OutputPinMask(pin) != 0; }

void RotavelController::ResetRotavel(bool claim_pins) {
  if (!settings.configured) return;
  PortState& port = Port();
  const std::uint16_t step = settings.StepMask();
  const std::uint16_t direction = settings.DirectionMask();
  const std::uint16_t enable = settings.EnableMask();
  if (claim_pins) {
    ports_->ClaimPin(settings.port, settings.step_pin, 2);
    ports_->ClaimPin(settings.port, settings.direction_pin, 2);
    ports_->ClaimPin(settings.port, settings.enable_pin, 2);
  }
  // A pin on C0-C3, such as pin 1 with mask 0x100, needs the control lines driven as outputs.
  if (IsControlMask(step) || IsControlMask(direction) || IsControlMask(enable)) {
    port.ControlOutput = true;
  }
  // Enable goes high first, so the spindle is stopped during the steps down, and step goes low so
  // the first pulse has a rising edge.
  port.OutputImage = static_cast<std::uint16_t>((port.OutputImage & ~(step | direction)) | enable);
  port.PortDirty = true;
  ports_->WriteOutputs();
  // Blocks for about half a second: 1024 steps at 2000 per second.
  StepMany(kPositions, false);
  position_ = 0;
  modal_->spindle_speed = 0;
  op_->RefreshStatus();
}

void RotavelController::SetRotavelPosition(int target) {
  if (!settings.configured) return;
  // Going from 300 to 500 makes 200 steps up; a target equal to the position makes none.
  StepMany(std::abs(target - position_), target > position_);
  position_ = target;
}

void RotavelController::RotavelEnable(bool on) {
  if (!settings.configured) return;
  PortState& port = Port();
  const std::uint16_t enable = settings.EnableMask();
  port.OutputImage = static_cast<std::uint16_t>(on ? port.OutputImage & ~enable
                                                   : port.OutputImage | enable);
  port.PortDirty = true;
  ports_->WriteOutputs();
}

void RotavelController::StepMany(int count, bool up) {
  time_->ReadTime();
  double due = time_->TimeNow;
  for (int i = 0; i < count; ++i) {
    while (time_->TimeNow < due) {
      if (time_->ShutdownRequested()) return;
      time_->ReadTime();
    }
    Step(up);
    // Advancing the due time, not the current time, keeps a late step from shifting all later
    // ones.
    due += kStepPeriodTicks;
  }
}

void RotavelController::Step(bool up) {
  PortState& port = Port();
  const std::uint16_t step = settings.StepMask();
  const std::uint16_t direction = settings.DirectionMask();
  port.OutputImage = static_cast<std::uint16_t>(up ? port.OutputImage & ~direction
                                                   : port.OutputImage | direction);
  port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~step);
  // The pulse image carries the same direction, so the direction is on the pins with the step.
  port.PulseImage = static_cast<std::uint16_t>(port.OutputImage | step);
  port.PortDirty = true;
  // WritePulse leaves the port dirty, so WriteOutputs below still writes it and ends the pulse by
  // putting step low again.
  ports_->WritePulse();
  time_->DelayTicks(kPulseWidthTicks);
  ports_->WriteOutputs();
}

}  // namespace moltrane
