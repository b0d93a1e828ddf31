#pragma once
// A machine's motion parts for one test: configuration, positions, modal state with the offset
// tables, run state, the scripted operator behind the plain boxes' run control, a recording
// spindle and speaker, wired into one MotionContext.
#include <vector>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/offset_tables.h"
#include "config/run_state.h"
#include "motion/motion_context.h"
#include "platform/shutdown_request.h"
#include "report/box_run_control.h"
#include "report/problem_text.h"
#include "platform/speaker_recording.h"
#include "support/recording_spindle.h"
#include "support/scripted_operator.h"

namespace moltrane::testing {

struct MotionRig {
  explicit MotionRig(MachineConfig machine)
      : config(std::move(machine)), modal(ModalState::Initial(config)) {}
  MotionContext Context() {
    return MotionContext{config, state,   modal,   tools,    fixtures, run,   op,
                         *control, spindle, speaker, problem, shutdown, hooks, motion};
  }
  // The run control asked from now on (the plain boxes until then).
  void UseControl(RunControl& other) { control = &other; }

  MachineConfig config;
  MachineState state;
  ModalState modal;
  ToolTable tools;
  FixtureTable fixtures;
  RunState run;
  ScriptedOperator op;
  ProblemText problem;
  ShutdownRequest shutdown;
  BoxRunControl boxes{op, shutdown};
  RunControl* control = &boxes;
  RecordingSpindle spindle;
  RecordingSpeaker speaker;
  MotionHooks hooks;
  MotionState motion;
};

}  // namespace moltrane::testing
