#pragma once
// A simulated machine on the virtual clock for tests of the motion, G-code and run layers: the
// port bank wired through the simulated registers to the simulated machine, with the simulated
// speed controller watching the writes on their way. Include only from tests that link the
// motion and sim layers.
#include <cstdint>
#include <utility>
#include <vector>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/run_state.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "platform/tick_source.h"
#include "support/scripted_operator.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"
#include "sim/sim_speed_controller.h"

namespace moltrane::testing {

// Enables output or input line `number` at `pin` of `port`.
inline void EnableLine(MachineConfig& config, int number, int pin, bool active_high = true,
                       int port = 1) {
  IoLine& line = config.Line(number);
  line.Enabled = true;
  line.Pin = static_cast<std::uint8_t>(pin);
  line.PortIndex = port;
  line.ActiveHigh = active_high;
  DeriveLineMask(line, number);
}

// Watches the writes on their way to the simulated machine and records every change of the
// output lines' levels with its time, so a test can check what the machine saw and when.
class OutputHistory final : public RegisterWatcher {
 public:
  OutputHistory(RegisterWatcher& inner, SimulatedMachine& sim, TickSource& ticks)
      : inner_(&inner), sim_(&sim), ticks_(&ticks) {}
  struct Change {
    double ms;
    bool active;
  };
  // The changes of output line 1..17, in order.
  std::vector<Change> Of(int line) const {
    std::vector<Change> out;
    bool level = false;
    for (const auto& [ticks, lines] : snapshots_) {
      const bool active = ((lines >> line) & 1U) != 0;
      if (active != level) out.push_back({ticks * 1000.0 / kTicksPerSecond, active});
      level = active;
    }
    return out;
  }
  void OnWrite(int port, std::uint16_t offset, std::uint8_t value) override {
    inner_->OnWrite(port, offset, value);
    std::uint32_t lines = 0;
    for (int line = 1; line < kFirstInputLine; ++line) {
      if (sim_->OutputLineActive(line)) lines |= 1U << line;
    }
    if (snapshots_.empty() || snapshots_.back().second != lines) {
      snapshots_.emplace_back(static_cast<double>(ticks_->Peek()), lines);
    }
  }
  std::uint8_t StatusByte(int port) override { return inner_->StatusByte(port); }
  std::uint8_t ControlReadBack(int port, std::uint8_t written) override {
    return inner_->ControlReadBack(port, written);
  }

 private:
  RegisterWatcher* inner_;
  SimulatedMachine* sim_;
  TickSource* ticks_;
  std::vector<std::pair<double, std::uint32_t>> snapshots_;
};

struct IoRigParts {
  MachineConfig config;
  MachineState state;
  RunState run;
  ModalState modal;
  ScriptedOperator op;
  VirtualTickSource ticks{20};
  TimeBase time{ticks};
  SimulatedPorts registers;
  SimSettings sim_settings;
};

struct IoRig : IoRigParts {
  SimulatedMachine sim{config, sim_settings, ticks, registers, &op.Keys()};
  SimSpeedController speed_sim{sim};
  OutputHistory history{speed_sim, sim, ticks};
  PortBank ports{config, run, registers};

  IoRig() {
    config.General.NumberOfAxes = 0;  // no axis pins in the way
    registers.SetWatcher(&history);
    time.StartTimeBase();
  }
  // After the lines are set: images rebuilt, the simulated machine rewired.
  void Init() {
    sim.Wire();
    ports.InitPorts();
  }
  double Ms() const { return time.TimeNow * 1000.0 / TicksPerSecond; }
  double MsNow() {
    time.ReadTime();
    return Ms();
  }
};

}  // namespace moltrane::testing
