/*
 * Prepares steps as bits in two images per port, then sends them out as timed pulses. PrepareStep
 * changes only memory, so several axes can share one pulse; OutputImage holds the idle step level
 * and PulseImage the active one. WritePulse and WriteOutputs then act on everything prepared, with
 * StepPulseWidth carrying the wait between them.
 */
#include "motion/axis_drive.h"

#include <algorithm>

namespace moltrane {

void AxisDrive::PrepareStep(int axis_number, int direction) {
  AxisConfig& axis = config_->Axis(axis_number);
  // An axis without a valid port is skipped before its phase or the pulse width changes.
  if (axis.PortIndex < 1 || axis.PortIndex > kPortCount) return;
  PortState& port = ports_->Port(axis.PortIndex);
  if (axis.IsStepDir) {
    // Positive motion is the high level unless LowIsPositive.
    if ((direction > 0) != axis.LowIsPositive) {
      port.OutputImage |= axis.DirMask;
      port.PulseImage |= axis.DirMask;
    } else {
      port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~axis.DirMask);
      port.PulseImage = static_cast<std::uint16_t>(port.PulseImage & ~axis.DirMask);
    }
    // The two images differ in the step bit but agree on direction, so ending the pulse leaves the
    // direction pin alone.
    if (axis.IsActiveLow) {
      port.OutputImage |= axis.StepMask;
      port.PulseImage = static_cast<std::uint16_t>(port.PulseImage & ~axis.StepMask);
    } else {
      port.OutputImage = static_cast<std::uint16_t>(port.OutputImage & ~axis.StepMask);
      port.PulseImage |= axis.StepMask;
    }
    port.PortDirty = true;
    // The widest pulse wins: axes of 10 and 25 ticks prepared together both get 25.
    if (axis.Pulsewidth > StepPulseWidth) StepPulseWidth = axis.Pulsewidth;
    return;
  }
  if (axis.Phases < 1 || axis.Phases > kPhaseCount) return;
  int phase = axis.CurrentPhase + (direction > 0 ? 1 : -1);
  // Phases run from 1 and wrap: with four, a step up from 4 gives 5, then 1, and a step down from
  // 1 gives 0, then 4.
  if (phase < 1) phase = axis.Phases;
  if (phase > axis.Phases) phase = 1;
  axis.CurrentPhase = static_cast<std::uint8_t>(phase);
  const std::uint16_t keep = axis.PhaseKeepMask[static_cast<std::size_t>(phase - 1)];
  const std::uint16_t on = axis.PhaseOnMask[static_cast<std::size_t>(phase - 1)];
  // The pattern goes into both images, so a step-and-direction axis prepared on the same port
  // in this pass keeps its pulse.
  port.OutputImage = static_cast<std::uint16_t>((port.OutputImage & keep) | on);
  port.PulseImage = static_cast<std::uint16_t>((port.PulseImage & keep) | on);
  port.PortDirty = true;
}

void AxisDrive::WritePulse() {
  bool reversing = false;
  for (int p = 1; p <= kPortCount; ++p) {
    const PortState& port = ports_->Port(p);
    // Only direction bits are compared with what was last written, so a changed phase pattern or
    // step level does not cost the set-up wait.
    if (port.PortDirty && ((port.OutputImage ^ port.WrittenImage) & port.DirectionBits) != 0) {
      reversing = true;
    }
  }
  if (reversing) {
    // The new direction with the step pins idle, then the step a pulse width later.
    ports_->WriteSetup();
    time_base_->DelayTicks(std::max<std::int32_t>(StepPulseWidth, kMinDirectionSetupTicks));
  }
  ports_->WritePulse();
}

void AxisDrive::WriteOutputs() { ports_->WriteOutputs(); }

void AxisDrive::EmitPulse() {
  WritePulse();
  time_base_->DelayTicks(StepPulseWidth);
  WriteOutputs();
}

void AxisDrive::SetDriveEnables(bool on) {
  for (int line = io::kDriveEnable1; line <= io::kDriveEnable3; ++line) ports_->SetLine(line, on);
}

}  // namespace moltrane
