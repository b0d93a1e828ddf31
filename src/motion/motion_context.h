#pragma once
// Everything a move reads and changes besides the clock and the ports: the machine model, the
// positions, the modal settings with the offset tables, the run mode, the operator, the run
// control that answers the emergency-stop question, the spindle and the speaker.
#include <array>
#include <cstdint>
#include <string>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "motion/linear_plan_memo.h"
#include "motion/spindle.h"
#include "motion/step_plan.h"
#include "motion/step_ramp_model.h"
#include "platform/held_keys.h"
#include "platform/shutdown_request.h"
#include "platform/speaker.h"
#include "report/operator.h"
#include "report/problem_text.h"
#include "report/run_control.h"

namespace moltrane {

struct MotionHooks {
  // Jog mode's held keys: a move started from jog mode pauses on Esc held there while they are
  // installed. Null outside jog mode.
  HeldKeys* jog_keys = nullptr;
};

// Run-time values of the motion layer that live between moves.
struct MotionState {
  AxisReals ThreadLead{};  // native units per revolution; 0: not synchronised
  // Homing: the home switch state each axis stops at (set by the homing caller).
  std::array<bool, kMaxAxes> HomeExpectedActive{};
  std::string PointFilename;  // empty: probe points are not recorded
  RampMemo ramp_memo;         // the ramps dry verification timed last
  LinearPlanMemo linear_plan;  // the plans of the last straight moves
};

struct MotionContext {
  MachineConfig& config;  // LastBacklashDir and CurrentPhase change
  MachineState& state;
  ModalState& modal;
  ToolTable& tools;
  FixtureTable& fixtures;
  RunState& run;
  Operator& op;
  RunControl& control;
  Spindle& spindle;
  Speaker& speaker;
  ProblemText& problem;
  const ShutdownRequest& shutdown;
  MotionHooks& hooks;
  MotionState& motion;
};

// The offsets in use per axis, native units: program position = machine position + offset.
AxisReals ProgramOffsets(const MotionContext& ctx);
// ProgramPosition from MachinePosition and the offsets in use.
void UpdateProgramPosition(MotionContext& ctx);
// Program coordinates to machine coordinates. Inline: every move starts with it.
inline AxisReals ProgramToMachine(const MotionContext& ctx, const AxisReals& program) {
  const AxisReals offset = ProgramOffsets(ctx);
  AxisReals machine{};
  for (int i = 0; i < kMaxAxes; ++i) machine[i] = program[i] - offset[i];
  return machine;
}

}  // namespace moltrane
