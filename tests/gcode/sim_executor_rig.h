#pragma once
// The block executor on the simulated machine: an example configuration loaded from a copy in a
// temporary folder, the handlers' motion on the time base, port bank and axis drive, and the
// simulated machine reading the ports, all on the virtual clock. `Run` parses and executes one
// line as the machine does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/configuration_file.h"
#include "config/position_file.h"
#include "gcode/block_executor.h"
#include "gcode/block_parser.h"
#include "gcode/port_handler_motion.h"
#include "motion/axis_drive.h"
#include "motion/motion_offsets.h"
#include "motion/port_bank.h"
#include "motion/time_base.h"
#include "platform/tick_source.h"
#include "platform/wall_clock.h"
#include "report/scripted_operator.h"
#include "sim/sim_machine.h"
#include "sim/sim_ports.h"
#include "sim/sim_settings.h"
#include "support/config_machine.h"
#include "support/temp_dir.h"

namespace moltrane::testing {

// The configuration as start-up takes it from examples/`file`: loaded (with the load's hooks
// taken off) and the machine position and modes restored from it.
struct LoadedExample : ConfigMachine {
  explicit LoadedExample(const std::string& file) {
    const std::string copy = dir.File(file);
    std::filesystem::copy_file(SourcePath("examples/" + file), copy);
    loaded = LoadConfiguration(copy, parts);
    config.HookAfterLoad.clear();
    config.HookAfterSave.clear();
    RestorePosition(parts, tools, fixtures);
  }
  ResultCode loaded = ResultCode::Problem;
};

struct SimExecutorRig : LoadedExample {
  // A clock that moves on 20 ticks a read keeps long runs quick; the arcs' shortest segment
  // follows from it as it does from a measured read latency.
  static constexpr std::uint64_t kTicksPerRead = 20;

  explicit SimExecutorRig(const std::string& file) : LoadedExample(file) {
    time.StartTimeBase();
    time.MeanReadLatency = static_cast<double>(kTicksPerRead);
    InstallOffsetHooks(hooks, offsets);
    InstallDefaultCodeHooks(code_hooks, config);
    Rewire();
  }
  // After the test changed the configuration or the positions: ports and simulated machine
  // taken up afresh, the table where MachinePosition says.
  void Rewire() {
    bank.InitPorts();
    sim.Wire(state.MachinePosition);
  }

  ResultCode Run(std::string_view line) {
    ParserParts parser{block, vars, op, reporter, problem, state.Execute_Slash};
    if (ResultCode r = ParseBlock(line, parser); r != ResultCode::Ok) return r;
    return ExecuteBlock(parts);
  }
  // Runs every line; the result of the first that is not Ok (Ok when all are).
  ResultCode RunAll(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines)
      if (ResultCode r = Run(line); r != ResultCode::Ok) return r;
    return ResultCode::Ok;
  }
  // How far the simulated table of axis 1..8 is from MachinePosition; a rotary axis's position
  // is kept within one turn, so there it is the difference on the circle.
  double TableError(int axis) const {
    const double error =
        sim.TablePosition(axis) - state.MachinePosition[static_cast<std::size_t>(axis - 1)];
    return config.Axis(axis).IsLinear ? error : std::remainder(error, 360.0);
  }

  VirtualTickSource clock{kTicksPerRead};
  ShutdownRequest shutdown;
  TimeBase time{clock, &shutdown};
  SimulatedPorts ports;
  RunState run;
  PortBank bank{config, run, ports};
  AxisDrive drive{config, bank, time};
  SimSettings sim_settings;
  SimulatedMachine sim{config, sim_settings, clock, ports};
  ScriptedOperator op;
  MotionHooks hooks;
  MotionState motion_state;
  OffsetParts offsets{config, state, modal, tools, fixtures};
  PortHandlerMotion motion{PortMotionIo(time, bank, drive),
                           MotionContext{config, state, modal, run, op, problem, shutdown, hooks,
                                         motion_state}};
  Block block;
  FixedWallClock wall_clock{DateTime{2005, 3, 12, 14, 5, 9, 33}};
  CodeHooks code_hooks;
  ExecutorParts parts{block,    config,       state,  modal, run,     tools,
                      fixtures, motion_state, motion, op,    problem, reporter,
                      shutdown, wall_clock,   code_hooks};
};

}  // namespace moltrane::testing
