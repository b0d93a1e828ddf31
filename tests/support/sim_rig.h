#pragma once
// A simulated machine on the virtual clock for tests of the motion, G-code and run layers: the
// port bank wired through the simulated registers to the simulated machine, with the simulated
// speed controller watching the writes on their way. Include only from tests that link the
// motion and sim layers.
#include <cstdint>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/run_state.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "platform/tick_source.h"
#include "report/scripted_operator.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"
#include "sim/sim_speed_controller.h"

namespace moltrane::testing {

// Enables output or input line `number` on port 1 at `pin`.
inline void EnableLine(MachineConfig& config, int number, int pin, bool active_high = true) {
  IoLine& line = config.Line(number);
  line.Enabled = true;
  line.Pin = static_cast<std::uint8_t>(pin);
  line.PortIndex = 1;
  line.ActiveHigh = active_high;
  DeriveLineMask(line, number);
}

struct SimParts {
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

struct SimRig : SimParts {
  SimulatedMachine sim{config, sim_settings, ticks, registers, &op.Keys()};
  SimSpeedController speed_sim{sim};
  PortBank ports{config, run, registers};

  SimRig() {
    config.General.NumberOfAxes = 0;  // no axis pins in the way
    registers.SetWatcher(&speed_sim);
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
