/*
 * Puts the step loop on a simulated machine so that its timing can be measured. BenchRig builds
 * the clock, ports and drive around the configuration from BenchMachine, and ConstantRatePlan
 * supplies the move. The loop is given the rig's `counting` member, which passes its calls on to
 * the real PortMotionIo and notes clock reads and step times on the way. Counts and recorded times
 * accumulate over runs, so a caller clears them before each run it wants to measure alone.
 */
#pragma once
// A machine of up to eight step-and-direction axes on the simulated port registers (nothing
// watching them), for timing the step loop itself. Axes 1-4 on port 1, 5-8 on port 2.
#include <cstdint>
#include <vector>

#include "config/machine_config.h"
#include "config/modal_state.h"
#include "config/run_state.h"
#include "motion/axis_drive.h"
#include "motion/motion_context.h"
#include "motion/port_bank.h"
#include "motion/port_motion_io.h"
#include "motion/time_base.h"
#include "platform/shutdown_request.h"
#include "platform/tick_source.h"
#include "report/problem_text.h"
#include "report/box_run_control.h"
#include "platform/speaker_recording.h"
#include "support/recording_spindle.h"
#include "support/scripted_operator.h"
#include "sim/sim_ports.h"

namespace moltrane::bench {

// Takes 1 to 8 axes, as there are eight designator letters. Start speed equals maximum speed, so
// the configuration itself asks for no ramp.
inline MachineConfig BenchMachine(int axes) {
  MachineConfig config;
  config.General.ConfiguredAsImperial = false;
  SetAxisCount(config, axes);
  for (int n = 1; n <= axes; ++n) {
    AxisConfig& axis = config.Axis(n);
    axis.Designator = std::string(1, "XYZABCUV"[n - 1]);
    axis.StepIncrement = 0.001;
    axis.StartSpeed = 200000;
    axis.MaxSpeed = 200000;
    axis.Acceleration = 1e6;
    axis.PortIndex = n <= 4 ? 1 : 2;
    // The slot restarts at 0 on the second port. Axis 6 gets slot (6 - 1) % 4 = 1, hence step pin
    // 4 and direction pin 5 on port 2.
    const int slot = (n - 1) % 4;
    axis.StepPin = static_cast<std::uint8_t>(2 + 2 * slot);
    axis.DirPin = static_cast<std::uint8_t>(3 + 2 * slot);
    axis.Pulsewidth = 5;
    DeriveAxisMasks(axis);
  }
  return config;
}

// Counts the passes of the step loop (one ReadTime each) and, when asked, records the tick
// time of every step it prepares.
class CountingIo {
 public:
  explicit CountingIo(PortMotionIo& inner) : inner_(&inner) {}
  void ReadTime() {
    inner_->ReadTime();
    ++passes;
    // Taken after the inner read, so the start is the very time the loop sees in this pass.
    if (mark_start_) {
      start_ticks = inner_->TimeNow();
      mark_start_ = false;
    }
  }
  double TimeNow() const { return inner_->TimeNow(); }
  bool ServiceDue() const { return inner_->ServiceDue(); }
  void ClearServiceDue() { inner_->ClearServiceDue(); }
  void DelayTicks(std::int32_t n) { inner_->DelayTicks(n); }
  void DelayMs(std::int32_t ms) { inner_->DelayMs(ms); }
  double MeanReadLatency() const { return inner_->MeanReadLatency(); }
  void PrepareStep(int axis, int dir) {
    // Once the reserved capacity is full, further steps go unrecorded but are still put out. With
    // nothing reserved, nothing is recorded.
    if (record && step_ticks.size() < step_ticks.capacity()) step_ticks.push_back(inner_->TimeNow());
    inner_->PrepareStep(axis, dir);
  }
  void WritePulse() { inner_->WritePulse(); }
  void WriteOutputs() { inner_->WriteOutputs(); }
  std::int16_t StepPulseWidth() const { return inner_->StepPulseWidth(); }
  void SetStepPulseWidth(std::int16_t width) {
    if (width == 0) mark_start_ = true;  // the loop reads the time next, then starts at +500
    inner_->SetStepPulseWidth(width);
  }
  std::int32_t BacklashSteps(int axis, int dir) { return inner_->BacklashSteps(axis, dir); }
  void ReadInputs() { inner_->ReadInputs(); }
  bool LineActive(int line) const { return inner_->LineActive(line); }
  void SetLine(int line, bool on) { inner_->SetLine(line, on); }
  void SetActiveStopMask(bool limits, bool homes) { inner_->SetActiveStopMask(limits, homes); }
  bool StopInputActive() const { return inner_->StopInputActive(); }

  long long passes = 0;
  bool record = false;
  std::vector<double> step_ticks;  // reserved by the caller: the loop never allocates
  double start_ticks = 0;

 private:
  PortMotionIo* inner_;
  bool mark_start_ = false;
};

// Members are initialised in declaration order: config, run, shutdown and ports must stand before
// the time base, bank and drive built on them. `counting` keeps a pointer to this rig's `io`, so a
// copied rig would still drive the original's.
struct BenchRig {
  BenchRig(int axes, TickSource& source)
      : config(BenchMachine(axes)),
        modal(ModalState::Initial(config)),
        time(source, &shutdown),
        bank(config, run, ports),
        drive(config, bank, time),
        io(time, bank, drive),
        counting(io) {
    time.StartTimeBase();
    bank.InitPorts();
  }
  MotionContext Context() {
    return {config, state, modal, tools, fixtures, run, op, control, spindle, speaker, problem, shutdown, hooks, motion};
  }

  MachineConfig config;
  MachineState state;
  ModalState modal;
  RunState run;
  ToolTable tools;
  FixtureTable fixtures;
  ScriptedOperator op;
  ProblemText problem;
  ShutdownRequest shutdown;
  BoxRunControl control{op, shutdown};
  testing::RecordingSpindle spindle;
  RecordingSpeaker speaker;
  MotionHooks hooks;
  MotionState motion;
  TimeBase time;
  SimulatedPorts ports;
  PortBank bank;
  AxisDrive drive;
  PortMotionIo io;
  CountingIo counting;
};

// A constant-rate plan: every moving axis steps at `rate_hz` from the start, no ramp.
inline StepPlan ConstantRatePlan(int axes, std::int32_t steps, double rate_hz) {
  StepPlan plan;
  // Plan arrays count from 0 where the configuration counts axes from 1. Negative steps reverse an
  // axis, which lets a benchmark run out and back.
  for (int i = 0; i < axes; ++i) {
    plan.steps[i] = steps;
    plan.vstart[i] = plan.vmax[i] = plan.vend[i] = rate_hz;
    plan.acc[i] = 0;
    plan.tfirst[i] = 0;
  }
  return plan;
}

}  // namespace moltrane::bench
