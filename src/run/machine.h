#pragma once
// The machine object: the one instance of every thing the system has, built by main() (or by a
// test, in one line) and handed down by reference. Functions below take only the parts they
// work on; this object exists so that nothing needs a global.
#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "config/user_variables.h"
#include "gcode/block.h"
#include "gcode/executor_parts.h"
#include "motion/motion_context.h"
#include "platform/console.h"
#include "platform/shutdown_request.h"
#include "platform/wall_clock.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"

namespace moltrane {

class Machine {
 public:
  Machine(Console& console, WallClock& clock, Operator& op)
      : reporter(console), wall_clock(clock), oper(op) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  MachineConfig config;
  MachineState state;
  ModalState modal = ModalState::Initial(config);
  RunState run;
  UserVariables vars;
  ProblemText problem;
  Reporter reporter;
  ShutdownRequest shutdown;
  WallClock& wall_clock;
  Operator& oper;
  // The block being executed, the offset tables, and what the motion layer and the handlers
  // keep between moves.
  Block block;
  ToolTable tools;
  FixtureTable fixtures;
  MotionState motion_state;
  MotionHooks motion_hooks;
  CodeHooks code_hooks;
};

}  // namespace moltrane
