#pragma once
// A machine's motion parts for one test: configuration, positions, modal state, run state, the
// scripted operator and the hooks, wired into one MotionContext.
#include <vector>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/run_state.h"
#include "motion/motion_context.h"
#include "platform/shutdown_request.h"
#include "report/problem_text.h"
#include "report/scripted_operator.h"

namespace moltrane::testing {

struct MotionRig {
  explicit MotionRig(MachineConfig machine)
      : config(std::move(machine)), modal(ModalState::Initial(config)) {
    hooks.tone = [this](int hz, int ms) { tones.push_back({hz, ms}); };
    hooks.spindle_off = [this] { spindle_calls.push_back(0); };
    hooks.spindle_on = [this](bool cw) { spindle_calls.push_back(cw ? 3 : 4); };
  }
  MotionContext Context() {
    return MotionContext{config, state, modal, run, op, problem, shutdown, hooks, motion};
  }

  MachineConfig config;
  MachineState state;
  ModalState modal;
  RunState run;
  ScriptedOperator op;
  ProblemText problem;
  ShutdownRequest shutdown;
  MotionHooks hooks;
  MotionState motion;
  std::vector<std::pair<int, int>> tones;
  std::vector<int> spindle_calls;  // 0 off, 3 on clockwise, 4 counter-clockwise
};

}  // namespace moltrane::testing
