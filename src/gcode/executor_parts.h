#pragma once
// The parts of the machine the block executor and its handlers work on, handed over together.
// The machine object builds it once; every member outlives it.
#include <cstdint>
#include <functional>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "gcode/block.h"
#include "gcode/handler_motion.h"
#include "motion/motion_context.h"
#include "platform/shutdown_request.h"
#include "platform/wall_clock.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/reporter.h"
#include "report/result_code.h"

namespace moltrane {

// Replaceable handler of codes the tables do not hold. A module that attaches keeps the hook it
// found, installs its own and passes every code it does not know to the one it kept.
using UnknownCodeHook = std::function<ResultCode(std::int32_t code)>;

struct CodeHooks {
  UnknownCodeHook UnknownMCodeHook;
  UnknownCodeHook UnknownGCodeHook;
  // Sets a new spindle speed on the speed controller; empty while no controller is attached.
  std::function<ResultCode(double rpm)> ApplySpindleSpeed;
  // Runs or stops the speed controller with the spindle outputs (the emergency stop's spindle
  // off and its Continue); empty while no controller is attached.
  std::function<void(bool on)> SpindleRun;
};

// The hooks' first occupant: 11 when illegal codes stop a program, else 0 (the word is ignored).
ResultCode DefaultUnknownCode(const MachineConfig& config);
// Both unknown-code hooks set to the default handler.
void InstallDefaultCodeHooks(CodeHooks& hooks, const MachineConfig& config);

// The run window's questions while a program runs from disk. The handler has put the block's
// comment text into ProblemText before it asks.
class DiskPanels {
 public:
  virtual ~DiskPanels() = default;
  virtual ResultCode M00Halt() = 0;
  virtual ResultCode M01Halt() = 0;
  virtual ResultCode M06ToolChange() = 0;
  virtual ResultCode M30Stop() = 0;
  // The emergency-stop question: Abort gives 2, Continue 3.
  virtual ResultCode UserAbort() = 0;
};

struct ExecutorParts {
  Block& block;
  MachineConfig& config;
  MachineState& state;
  ModalState& modal;
  RunState& run;
  ToolTable& tools;
  FixtureTable& fixtures;
  MotionState& motion_state;  // thread leads, home-switch stop states, points file name
  HandlerMotion& motion;
  Operator& op;
  ProblemText& problem;
  Reporter& reporter;
  const ShutdownRequest& shutdown;
  WallClock& wall_clock;
  CodeHooks& hooks;
  DiskPanels* disk = nullptr;  // set while a program runs from disk

  OffsetParts Offsets() { return OffsetParts{config, state, modal, tools, fixtures}; }
};

}  // namespace moltrane
