#pragma once
// A configuration driven through the real port bank and axis drive into the simulated machine,
// all on one virtual clock.
#include <array>

#include "config/machine_config.h"
#include "config/run_state.h"
#include "motion/axis_drive.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "platform/key_queue.h"
#include "sim/sim_machine.h"

namespace moltrane::testing {

struct SimRig {
  explicit SimRig(const MachineConfig& machine) : config(machine) {
    time.StartTimeBase();
    bank.InitPorts();
    sim.Wire();
  }

  // One pass of the step loop with `directions` (0: the axis does not step).
  void Step(const std::array<int, kMaxAxes>& directions) {
    for (int n = 1; n <= config.AxisCount(); ++n) {
      if (directions[static_cast<std::size_t>(n - 1)] != 0) {
        drive.PrepareStep(n, directions[static_cast<std::size_t>(n - 1)]);
      }
    }
    drive.WritePulse();
    time.DelayTicks(drive.StepPulseWidth);
    drive.WriteOutputs();
  }
  // The motion loop's direction set-up at the start of a move.
  void StartMove(const std::array<int, kMaxAxes>& directions) {
    drive.StepPulseWidth = 0;
    for (int n = 1; n <= config.AxisCount(); ++n) {
      const int d = directions[static_cast<std::size_t>(n - 1)];
      if (d != 0 && config.Axis(n).IsStepDir) drive.PrepareStep(n, d);
    }
    drive.WriteOutputs();
    time.DelayTicks(drive.StepPulseWidth);
  }
  void Wait(std::int32_t ticks) { time.DelayTicks(ticks); }

  MachineConfig config;
  RunState run;
  VirtualTickSource clock{1};
  TimeBase time{clock};
  SimulatedPorts ports;
  SimSettings settings;
  KeyQueue keys;
  SimulatedMachine sim{config, settings, clock, ports, &keys};
  PortBank bank{config, run, ports};
  AxisDrive drive{config, bank, time};
};

// Axis n on `port` with step on `step_pin` and direction on `dir_pin`.
inline void StepDirAxis(MachineConfig& config, int n, int port, int step_pin, int dir_pin) {
  AxisConfig& axis = config.Axis(n);
  axis.Designator = std::string(1, "XYZABCUV"[n - 1]);
  axis.IsStepDir = true;
  axis.PortIndex = port;
  axis.StepPin = static_cast<std::uint8_t>(step_pin);
  axis.DirPin = static_cast<std::uint8_t>(dir_pin);
  axis.Pulsewidth = 5;
  axis.StepIncrement = 0.001;
  DeriveAxisMasks(axis);
}

inline void InputLine(MachineConfig& config, int line, int port, int pin, bool active_high) {
  IoLine& io_line = config.Line(line);
  io_line.Enabled = true;
  io_line.PortIndex = port;
  io_line.Pin = static_cast<std::uint8_t>(pin);
  io_line.ActiveHigh = active_high;
  DeriveLineMask(io_line, line);
}

inline MachineConfig ThreeAxisMill() {
  MachineConfig config;
  config.General.NumberOfAxes = 3;
  StepDirAxis(config, 1, 1, 2, 3);
  StepDirAxis(config, 2, 1, 4, 5);
  StepDirAxis(config, 3, 1, 6, 7);
  for (int n = 1; n <= 3; ++n) {
    config.Axis(n).IsActiveLow = false;
    config.Axis(n).LowIsPositive = false;
  }
  InputLine(config, io::kDriveEnable1, 1, 8, true);
  return config;
}

}  // namespace moltrane::testing
