#pragma once
// RunSteps: times every step of every axis of a straight move against the time base, ramps each
// axis between its start and top speeds, and watches the keyboard, the emergency stop and the
// limits on each service poll, and the home switches, the probe and the spindle index on every
// pass. The pass does only what a due axis needs: no allocation, no strings, no virtual call.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "motion/dry_estimate.h"
#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/motion_pause.h"
#include "motion/move_flags.h"
#include "motion/spindle_sync.h"
#include "motion/step_loop_axes.h"
#include "motion/step_plan.h"
#include "motion/step_ramp.h"
#include "platform/realtime.h"

namespace moltrane {

// Dry verification's end of a move timed at `seconds`: the estimate grows by them and the machine
// stands at the end of the steps. MoveTo recomputes ProgramPosition when it returns.
inline StepResult DryMoveDone(MotionContext& ctx, const AxisSteps& steps, std::uint16_t flags,
                              double seconds) {
  const MachineConfig& config = ctx.config;
  ctx.run.estimated_run_time_s += seconds;
  if (!move_flags::Has(flags, move_flags::kNoPositionUpdate)) {
    // Read once: a position written could otherwise be taken to change the configuration.
    const int n = config.AxisCount();
    for (int i = 0; i < n; ++i) ctx.state.MachinePosition[i] += steps[i] * config.Axes[i].StepIncrement;
  }
  return StepResult::Done;
}

template <MotionIo Io>
StepResult RunSteps(Io& io, MotionContext& ctx, const StepPlan& plan, std::uint16_t flags) {
  using namespace move_flags;
  const MachineConfig& config = ctx.config;
  const int axis_count = config.AxisCount();

  if (ctx.run.DryVerify()) {
    // A dry move takes no time to wait in, so a signal is taken between moves: a cycle of
    // thousands of passes must not hold the run to its end.
    if (ctx.shutdown.Requested()) return StepResult::Aborted;
    return DryMoveDone(ctx, plan.steps, flags, DryStepLoopSeconds(ctx, plan, flags, io.MeanReadLatency()));
  }

  // Held from here to the last step; a sleep-free spin, so the priority is one the kernel's
  // real-time throttle never pauses (see RealTimeScheduling).
  RealTimeScheduling* step_timing = nullptr;
  if constexpr (requires { io.StepTiming(); }) step_timing = io.StepTiming();
  const StepTimingScope timing_scope(step_timing);

  detail::LoopAxes axes;
  constexpr double k = kTicksPerSecond;
  for (int i = 0; i < axis_count; ++i) {
    if (plan.steps[i] == 0) continue;
    AxisRun& a = axes.run[axes.count];
    a.axis = static_cast<std::uint8_t>(i + 1);
    a.dir = plan.steps[i] < 0 ? -1 : 1;
    a.remaining = std::abs(plan.steps[i]);
    axes.counted_from[axes.count] = a.remaining;
    a.vmax_hz = detail::TimableRate(plan.vmax[i]);
    a.vend_hz = detail::TimableRate(plan.vend[i]);
    a.acc_hz2 = plan.acc[i];
    a.period_ticks = k / detail::TimableRate(plan.vstart[i]);
    a.top_period_ticks = k / a.vmax_hz;
    a.end_period_ticks = k / a.vend_hz;
    a.acc_per_tick2 = plan.acc[i] / (k * k);
    ++axes.count;
  }
  axes.moving = axes.count;

  const bool homing = Has(flags, kHoming);
  const bool probing = Has(flags, kStopOnProbe);
  const bool syncing = Has(flags, kSpindleSync);
  const bool limits = !Has(flags, kIgnoreLimits);
  io.SetActiveStopMask(limits, !homing && config.General.HomeIsLimit && limits);
  if (syncing && !detail::StartSpindleSync(io, ctx, axes)) {
    StopSpindleForPause(ctx);
    return StepResult::SyncFailed;
  }
  bool probe_was_active = false;
  if (probing) {
    io.ReadInputs();
    probe_was_active = io.LineActive(io::kTouchProbe);
  }
  double last_index_ticks = io.TimeNow();
  bool index_was_active = false;

  io.SetStepPulseWidth(0);
  io.ReadTime();
  ctx.op.RefreshStatus();
  const double start = io.TimeNow() + kScheduleLeadTicks;
  for (int n = 0; n < axes.count; ++n) {
    AxisRun& a = axes.run[n];
    a.tnext_ticks = start + plan.tfirst[a.axis - 1] * k;
    if (config.Axes[a.axis - 1].IsStepDir) io.PrepareStep(a.axis, a.dir);
  }
  io.WriteOutputs();
  io.DelayTicks(io.StepPulseWidth());
  io.DelayMs(config.General.ReverseDelay_ms);

  StepResult result = StepResult::Done;
  bool counted = false;  // positions already recorded by a pause
  // On a virtual clock a pass with no step due changes nothing but the count: such passes are
  // skipped up to the next due step, from the end of any pass that polled no keys (after a
  // step too: the passes up to the next one are idle). A move that watches inputs on every pass
  // skips no further than the simulated machine says its inputs stay as they are; it read them
  // after this pass's step.
  constexpr bool kCanSkip = requires { io.SkipIdleReads(0.0, false, false); };
  bool skip_idle = false;
  if constexpr (kCanSkip) skip_idle = io.SkipsIdleReads();
  const bool watches_inputs = homing || probing || syncing;
  while (axes.moving > 0) {
    io.ReadTime();
    const double now = io.TimeNow();
    bool prepared = false;
    for (int n = 0; n < axes.count; ++n) {
      AxisRun& a = axes.run[n];
      if (a.remaining <= 0 || !(now > a.tnext_ticks)) continue;
      io.PrepareStep(a.axis, a.dir);
      prepared = true;
      if (--a.remaining == 0) {
        --axes.moving;
        break;
      }
      RampAfterStep(a);
      a.tnext_ticks += a.period_ticks;
    }
    if (prepared) {
      io.WritePulse();
      io.DelayTicks(io.StepPulseWidth());
      io.WriteOutputs();
    }
    if (ctx.shutdown.Requested()) {  // stop at once; the shut-down follows
      result = StepResult::Aborted;
      ctx.problem.Set("User aborted motion");
      break;
    }
    bool serviced = false;
    if (io.ServiceDue()) {
      serviced = true;
      io.ClearServiceDue();
      const ServiceKey key = PollServiceKeys(ctx);
      bool pause = key.pause;
      if (!pause && key.override_step != 0) detail::ApplyOverrideStep(ctx, axes, flags, key.override_step);
      if (!pause) {
        io.ReadInputs();
        if (io.StopInputActive()) {
          if (!io.LineActive(io::kEmergencyStop)) {
            result = StepResult::LimitStruck;
            break;
          }
          pause = true;
        }
      }
      if (pause) {
        const bool spindle_ran = StopSpindleForPause(ctx);
        if (!Has(flags, kNoPositionUpdate)) {
          detail::CountOutputSteps(ctx, axes);
          ctx.state.CommandedPosition = ctx.state.MachinePosition;
          UpdateProgramPosition(ctx);
          ctx.op.RefreshStatus();
          counted = true;
        }
        detail::DropRemaining(axes);
        result = AskAfterPause(ctx, spindle_ran) == PauseChoice::Continue ? StepResult::Replan
                                                                           : StepResult::Aborted;
        break;
      }
    }
    if (homing || probing || syncing) {
      io.ReadInputs();
      if (homing) {
        for (int n = 0; n < axes.count; ++n) {
          AxisRun& a = axes.run[n];
          const int line = io::kHomeSwitch1 + a.axis - 1;
          if (a.remaining <= 0 || !config.Line(line).Enabled) continue;
          if (io.LineActive(line) != ctx.motion.HomeExpectedActive[a.axis - 1]) continue;
          const std::int32_t output = axes.counted_from[n] - a.remaining;
          ctx.state.MachinePosition[a.axis - 1] += a.dir * output * config.Axes[a.axis - 1].StepIncrement;
          a.remaining = 0;
          axes.counted_from[n] = 0;
          --axes.moving;
        }
      }
      if (probing) {
        const bool active = io.LineActive(io::kTouchProbe);
        if (active && !probe_was_active) {
          result = StepResult::ProbeStopped;
          break;
        }
        probe_was_active = active;
      }
      if (syncing) {
        const bool active = io.LineActive(io::kSpindleIndex);
        if (index_was_active && !active) {
          const double revolution_s = (now - last_index_ticks) / k;
          last_index_ticks = now;
          if (result == StepResult::Done && !detail::CorrectAtIndex(ctx, axes, revolution_s))
            result = StepResult::SyncFailed;
        }
        index_was_active = active;
      }
    }
    if constexpr (kCanSkip) {
      if (skip_idle && !serviced)
        io.SkipIdleReads(detail::NextDueTicks(axes), false, watches_inputs);
    }
  }
  if (!Has(flags, kNoPositionUpdate) && !counted) detail::CountOutputSteps(ctx, axes);
  return result;
}

}  // namespace moltrane
