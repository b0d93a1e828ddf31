#pragma once
// A machine on the simulated ports and the virtual clock for the motion tests: the time base,
// the port bank, the axis drive and the simulated machine, bound for the motion loops.
#include "motion/axis_drive.h"
#include "motion/motion_rig.h"
#include "motion/port_bank.h"
#include "motion/port_motion_io.h"
#include "motion/time_base.h"
#include "platform/tick_source.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"

namespace moltrane::testing {

struct SimMotionRig : MotionRig {
  explicit SimMotionRig(MachineConfig machine, std::uint64_t ticks_per_read = 2)
      : MotionRig(std::move(machine)),
        clock(ticks_per_read),
        time(clock, &shutdown),
        bank(config, run, ports),
        drive(config, bank, time),
        sim(config, settings, clock, ports, &op.Keys()),
        io(time, bank, drive) {
    time.StartTimeBase();
    time.MeanReadLatency = static_cast<double>(ticks_per_read);
    bank.InitPorts();
    sim.Wire(state.MachinePosition);
    spindle.UseBank(bank);
  }
  // Re-wires the simulated machine after the test changed the configuration or the positions.
  void Rewire() {
    bank.InitPorts();
    sim.Wire(state.MachinePosition);
  }
  double Seconds() const { return time.TimeNow / kTicksPerSecond; }

  VirtualTickSource clock;
  TimeBase time;
  SimulatedPorts ports;
  PortBank bank;
  AxisDrive drive;
  SimSettings settings;
  SimulatedMachine sim;
  PortMotionIo io;
};

}  // namespace moltrane::testing
