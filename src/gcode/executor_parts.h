#pragma once
// The parts of the machine the block executor and its handlers work on, handed over together.
// The machine object builds it for every block; every member outlives it.
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "gcode/block.h"
#include "gcode/handler_motion.h"
#include "gcode/program_flow.h"
#include "motion/motion_context.h"
#include "motion/spindle.h"
#include "platform/shutdown_request.h"
#include "platform/wall_clock.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"
#include "report/result_code.h"
#include "report/run_control.h"

namespace moltrane {

// Replaceable handler of codes the tables do not hold. A module that attaches keeps the hook it
// found, installs its own and passes every code it does not know to the one it kept.
using UnknownCodeHook = std::function<ResultCode(std::int32_t code)>;

struct CodeHooks {
  UnknownCodeHook UnknownMCodeHook;
  UnknownCodeHook UnknownGCodeHook;
};

// The hooks' first occupant: 11 when illegal codes stop a program, else 0 (the word is ignored).
ResultCode DefaultUnknownCode(const MachineConfig& config);
// Both unknown-code hooks set to the default handler.
void InstallDefaultCodeHooks(CodeHooks& hooks, const MachineConfig& config);

struct ExecutorParts {
  Block& block;
  MachineConfig& config;
  MachineState& state;
  ModalState& modal;
  RunState& run;
  ToolTable& tools;
  FixtureTable& fixtures;
  MotionState& motion_state;  // thread leads, home-switch stop states, points file name
  HandlerMotion& motion;      // moves, waits and the I/O lines
  Spindle& spindle;
  Operator& op;
  RunControl& control;  // the questions of the program being run
  ProgramFlow& flow;
  ProblemText& problem;
  Reporter& reporter;
  const ShutdownRequest& shutdown;
  WallClock& wall_clock;
  CodeHooks& hooks;

  OffsetParts Offsets() { return OffsetParts{config, state, modal, tools, fixtures}; }
  bool DryVerify() const { return run.DryVerify(); }
  // In dry verification a wait only adds its time to the run-time estimate.
  ResultCode EstimatedWaitMs(std::int32_t ms) {
    run.estimated_run_time_s += std::abs(ms) / 1000.0;
    return ResultCode::Ok;
  }
  bool LineEnabled(int line) const { return config.Line(line).Enabled; }
};

}  // namespace moltrane
