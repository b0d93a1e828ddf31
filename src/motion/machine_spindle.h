#pragma once
// The spindle on the port bank, the time base and the spindle speed unit. In dry verification
// it switches and waits for nothing.
#include "config/machine_config.h"
#include "config/run_state.h"
#include "motion/port_bank.h"
#include "motion/spindle.h"
#include "motion/spindle_speed.h"
#include "motion/time_base.h"

namespace moltrane {

class MachineSpindle final : public Spindle {
 public:
  MachineSpindle(const MachineConfig& config, const RunState& run, PortBank& ports, TimeBase& time,
                 SpindleSpeedUnit& speed)
      : config_(config), run_(run), ports_(ports), time_(time), speed_(speed) {}

  void Off() override;
  void On(bool clockwise) override;
  ResultCode ApplySpeed(ProblemText& problem) override { return speed_.ApplySpindleSpeed(problem); }
  void SpeedToZero() override;

 private:
  const MachineConfig& config_;
  const RunState& run_;
  PortBank& ports_;
  TimeBase& time_;
  SpindleSpeedUnit& speed_;
};

}  // namespace moltrane
