#pragma once
// The Rotavel spindle speed controller: an external speed-setting device on three pins of one
// parallel port. Its setting moves one position up or down per step pulse (0..1023) and its
// enable input runs the spindle. The system cannot read the setting back: the counted position
// is all it knows, and a reset (1024 steps down, against the lower end) re-establishes it.
//
// Levels: enable low runs, high stops; direction low steps up, high steps down; step idles low
// and pulses high.
#include <cstdint>

#include "config/modal_state.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "report/operator.h"

namespace moltrane {

struct RotavelSettings {
  int port = 1;
  int step_pin = 2;
  int direction_pin = 3;
  int enable_pin = 4;
  bool configured = false;

  std::uint16_t StepMask() const { return OutputPinMask(step_pin); }
  std::uint16_t DirectionMask() const { return OutputPinMask(direction_pin); }
  std::uint16_t EnableMask() const { return OutputPinMask(enable_pin); }
};

// The pins a dialog may give the controller: every pin that can be an output.
bool ValidRotavelPin(int pin);

class RotavelController {
 public:
  static constexpr int kPositions = 1024;
  // 2000 setting steps per second.
  static constexpr double kStepPeriodTicks = 596.5899852;
  static constexpr std::int32_t kPulseWidthTicks = 199;

  RotavelController(PortBank& ports, TimeBase& time, ModalState& modal, Operator& op)
      : ports_(&ports), time_(&time), modal_(&modal), op_(&op) {}

  RotavelSettings settings;

  // Does nothing unless configured. Claims the three pins when asked, switches the enable off
  // and steps 1024 times down, so the controller ends at its lower end from any position;
  // position and spindle speed become 0.
  void ResetRotavel(bool claim_pins);
  // Steps to the target (0..1023), one step each step period.
  void SetRotavelPosition(int target);
  // Enable low to run, high to stop.
  void RotavelEnable(bool on);

  int Position() const { return position_; }
  bool Configured() const { return settings.configured; }

 private:
  PortState& Port() { return ports_->Port(settings.port); }
  // `count` steps in one direction, spaced by the step period.
  void StepMany(int count, bool up);
  void Step(bool up);

  PortBank* ports_;
  TimeBase* time_;
  ModalState* modal_;
  Operator* op_;
  int position_ = 0;
};

}  // namespace moltrane
