#pragma once
// Everything a move reads and changes besides the clock and the ports: the machine model, the
// positions, the modal settings, the run mode, the operator, and the hooks that reach the
// layers above (offsets, spindle, speaker, run control) without including them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/run_state.h"
#include "motion/step_plan.h"
#include "motion/step_ramp_model.h"
#include "platform/shutdown_request.h"
#include "report/operator.h"
#include "report/problem_text.h"

namespace moltrane {

enum class PauseChoice : std::uint8_t { Abort, Continue };

struct MotionHooks {
  // The fixture and tool offsets in use, per axis in native units: program position =
  // machine position + offset. Empty means no offsets. OffsetHooks wires both from the tables.
  std::function<AxisReals()> program_offsets;
  // Recomputes ProgramPosition from MachinePosition (the offset rule); empty: add the offsets.
  std::function<void()> apply_offsets;
  // The M05 and M03/M04 handling (with its wait); empty when no spindle is wired.
  std::function<void()> spindle_off;
  std::function<void(bool clockwise)> spindle_on;
  std::function<void(int frequency_hz, int duration_ms)> tone;
  // Set while a program runs from disk: the run control's "User Abort: Select action." question.
  std::function<PauseChoice()> disk_pause_question;
  // Esc held in the jog keyboard table, while the jog keyboard handler is installed.
  std::function<bool()> jog_esc_held;
};

// Run-time values of the motion layer that live between moves.
struct MotionState {
  AxisReals ThreadLead{};  // native units per revolution; 0: not synchronised
  // Homing: the home switch state each axis stops at (set by the homing caller).
  std::array<bool, kMaxAxes> HomeExpectedActive{};
  std::string PointFilename;  // empty: probe points are not recorded
  RampMemo ramp_memo;         // the ramps dry verification timed last
};

struct MotionContext {
  MachineConfig& config;  // LastBacklashDir and CurrentPhase change
  MachineState& state;
  ModalState& modal;
  RunState& run;
  Operator& op;
  ProblemText& problem;
  const ShutdownRequest& shutdown;
  MotionHooks& hooks;
  MotionState& motion;
};

// ProgramPosition from MachinePosition and the offsets in use.
void UpdateProgramPosition(MotionContext& ctx);
// Program coordinates to machine coordinates.
AxisReals ProgramToMachine(MotionContext& ctx, const AxisReals& program);

}  // namespace moltrane
