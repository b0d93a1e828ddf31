#pragma once
// What a dry verification may change while it moves nothing, kept from its start and put back
// on every way out of it: the modal state, the positions and flags of the machine state, the
// offset tables, the motion layer's values between moves, the last backlash direction of each
// axis (a verified move records it as a real one would), the return stack and the program
// counter. Its start is the run's start for the memo of timed moves as well.
#include <array>
#include <cstdint>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "motion/motion_context.h"
#include "run/program_source.h"
#include "run/return_stack.h"

namespace moltrane {

class DryVerifyState {
 public:
  DryVerifyState(MachineConfig& config, MachineState& state, ModalState& modal, ToolTable& tools,
                 FixtureTable& fixtures, MotionState& motion, ReturnStack& stack, ProgramSource& source)
      : config_(config), state_(state), modal_(modal), tools_(tools), fixtures_(fixtures), motion_(motion),
        stack_(stack), source_(source), saved_state_(state), saved_modal_(modal), saved_tools_(tools),
        saved_fixtures_(fixtures), saved_motion_(motion), saved_stack_(stack), line_(source.CurrentLine()) {
    for (int axis = 1; axis <= kMaxAxes; ++axis) saved_lash_[Index(axis)] = config.Axis(axis).LastBacklashDir;
    // Every dry verification starts here, and the configuration may have been edited since the
    // moves were last timed: the timed moves' configuration is compared with it once, for the run.
    motion.linear_plan.StartRun(config);
  }
  ~DryVerifyState() {
    state_ = saved_state_;
    modal_ = saved_modal_;
    tools_ = saved_tools_;
    fixtures_ = saved_fixtures_;
    motion_ = saved_motion_;
    stack_ = saved_stack_;
    for (int axis = 1; axis <= kMaxAxes; ++axis) config_.Axis(axis).LastBacklashDir = saved_lash_[Index(axis)];
    if (source_.Rereadable()) {
      source_.Reset();
      source_.GoToLine(line_);
    }
  }
  DryVerifyState(const DryVerifyState&) = delete;
  DryVerifyState& operator=(const DryVerifyState&) = delete;

 private:
  static std::size_t Index(int axis) { return static_cast<std::size_t>(axis - 1); }

  MachineConfig& config_;
  MachineState& state_;
  ModalState& modal_;
  ToolTable& tools_;
  FixtureTable& fixtures_;
  MotionState& motion_;
  ReturnStack& stack_;
  ProgramSource& source_;
  const MachineState saved_state_;
  const ModalState saved_modal_;
  const ToolTable saved_tools_;
  const FixtureTable saved_fixtures_;
  const MotionState saved_motion_;
  const ReturnStack saved_stack_;
  const std::int32_t line_;
  std::array<std::int16_t, kMaxAxes> saved_lash_{};
};

}  // namespace moltrane
