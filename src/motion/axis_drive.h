#pragma once
// One step of one axis turned into levels on the port pins: step-and-direction drives with
// their polarities and pulse width, phase drives with their patterns, the backlash take-up
// decision and the drive enables. The motion loops decide when a step happens.
//
// A pulse, after preparing every axis that steps at this moment:
//   WritePulse   step pins active (a reversing axis first gets its direction, see below)
//   time_base.DelayTicks(StepPulseWidth)
//   WriteOutputs step pins idle
// A change of direction is written on its own first, with the step pins idle, and the step
// follows at least StepPulseWidth later: a drive never sees a direction edge together with a
// step edge. Only a pulse that reverses an axis pays for this.
#include <cmath>
#include <cstdint>

#include "config/machine_config.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"

namespace moltrane {

// The shortest time between a direction change and its step, when every pulse width is 0.
constexpr std::int32_t kMinDirectionSetupTicks = 2;

class AxisDrive {
 public:
  AxisDrive(MachineConfig& config, PortBank& ports, TimeBase& time_base)
      : config_(&config), ports_(&ports), time_base_(&time_base) {}

  // Axis 1..8, direction +1 or -1: changes the port images for one step; writes nothing.
  void PrepareStep(int axis, int direction);
  // Starts the pulse of every prepared axis.
  void WritePulse();
  // Ends the pulse (or writes the direction set-up at the start of a move).
  void WriteOutputs();
  // WritePulse, DelayTicks(StepPulseWidth), WriteOutputs.
  void EmitPulse();

  // Take-up steps for an axis about to move in `direction`; updates its LastBacklashDir. Call
  // only for axes that move.
  std::int32_t BacklashSteps(int axis, int direction);
  // Lines 6, 7 and 8 on or off.
  void SetDriveEnables(bool on);

  // Width of the pulses of the current move, ticks: the motion loop sets it to 0 when a move
  // starts; preparing a step-and-direction axis raises it to that axis's Pulsewidth.
  std::int16_t StepPulseWidth = 0;

  PortBank& Ports() { return *ports_; }
  TimeBase& Clock() { return *time_base_; }

 private:
  MachineConfig* config_;
  PortBank* ports_;
  TimeBase* time_base_;
};

// The take-up decision on one axis (updates its LastBacklashDir). Inline: every move asks it for
// every axis that moves, and nearly always the answer is none.
inline std::int32_t BacklashSteps(AxisConfig& axis, int direction) {
  const int last = axis.LastBacklashDir;
  if (direction == last) return 0;  // no reversal: nothing to take up, and the record stands
  axis.LastBacklashDir = static_cast<std::int16_t>(direction);
  if (last == 0 || !(std::fabs(axis.Backlash) > 1e-6) || axis.StepIncrement == 0) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<std::int32_t>(std::nearbyint(axis.Backlash / axis.StepIncrement)) * direction;
}

inline std::int32_t AxisDrive::BacklashSteps(int axis, int direction) {
  return moltrane::BacklashSteps(config_->Axis(axis), direction);
}

}  // namespace moltrane
