#pragma once
// The machine on the simulated machine with lash and all: an example configuration loaded from
// a copy in a temporary folder with its machine position restored, as start-up does, and the
// simulated machine reading the ports, on the virtual clock. `Run` parses and executes one line
// as every program source does; `DryVerify` verifies lines in memory as the run commands do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "support/operator_run_window.h"
#include "config/configuration_file.h"
#include "config/position_file.h"
#include "run/memory_source.h"
#include "run/run_commands.h"
#include "run/run_window_control.h"
#include "sim/sim_machine.h"
#include "sim/sim_settings.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace moltrane::testing {

struct SimExecutorRig : TestMachine {
  // A clock that moves on 20 ticks a read keeps long runs quick; the arcs' shortest segment
  // follows from it as it does from a measured read latency.
  static constexpr std::uint64_t kTicksPerRead = 20;

  explicit SimExecutorRig(const std::string& file) : TestMachine(kTicksPerRead) {
    dir.Write(file, dir.Read(SourcePath("examples/" + file)));
    loaded = LoadConfiguration(dir.File(file), machine.config_parts);
    RestorePosition(machine.config_parts, machine.tools, machine.fixtures);
    machine.time_base.MeanReadLatency = static_cast<double>(kTicksPerRead);
    Rewire();
  }
  // After the test changed the configuration or the positions: ports and simulated machine
  // taken up afresh, the table where MachinePosition says.
  void Rewire() {
    machine.ports.InitPorts();
    sim.Wire(state.MachinePosition);
  }

  ResultCode Run(std::string_view line) { return machine.RunLine(line); }
  // Runs every line; the result of the first that is not Ok (Ok when all are).
  ResultCode RunAll(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines)
      if (ResultCode r = Run(line); r != ResultCode::Ok) return r;
    return ResultCode::Ok;
  }
  // A dry verification of the lines, from their start; true when it reached the program end.
  bool DryVerify(const std::vector<std::string>& lines) {
    MemorySource source(machine.problem, "verify.cnc", lines);
    RunStatus status;
    RunWindowControl window(op, machine.config, status);
    RunCommands commands(machine, source, window, status, DiskRunTexts());
    commands.write_job_log = false;
    commands.ResetFile();
    commands.DryVerify();
    return commands.ReachedEnd();
  }
  // How far the simulated table of axis 1..8 is from MachinePosition; a rotary axis's position
  // is kept within one turn, so there it is the difference on the circle.
  double TableError(int axis) const {
    const double error = sim.TablePosition(axis) - state.MachinePosition[static_cast<std::size_t>(axis - 1)];
    return config.Axis(axis).IsLinear ? error : std::remainder(error, 360.0);
  }

  TempDir dir;
  ResultCode loaded = ResultCode::Problem;
  MachineConfig& config = machine.config;
  MachineState& state = machine.state;
  RunState& run = machine.run;
  ProblemText& problem = machine.problem;
  SimSettings sim_settings;
  SimulatedMachine sim{machine.config, sim_settings, ticks, registers};
};

}  // namespace moltrane::testing
