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
#include "motion/spindle_measure.h"
#include "motion/step_plan.h"
#include "motion/step_ramp.h"

namespace moltrane {

namespace detail {

// A start or end speed of 0 never lets a step come: time from the lowest rate instead.
inline double TimableRate(double hz) { return hz > 0 ? hz : kLowestStepRate_hz; }

struct LoopAxes {
  std::array<AxisRun, kMaxAxes> run;
  std::array<std::int32_t, kMaxAxes> counted_from{};  // steps not yet in MachinePosition
  std::array<double, kMaxAxes> sync_expected{};       // spindle sync: steps to go at next index
  int count = 0;
  int moving = 0;
};

// Adds the steps output so far to MachinePosition and marks them counted.
inline void CountOutputSteps(MotionContext& ctx, LoopAxes& axes) {
  for (int k = 0; k < axes.count; ++k) {
    AxisRun& a = axes.run[k];
    const int i = a.axis - 1;
    const std::int32_t output = axes.counted_from[k] - a.remaining;
    ctx.state.MachinePosition[i] += a.dir * output * ctx.config.Axes[i].StepIncrement;
    axes.counted_from[k] = a.remaining;
  }
}

inline void DropRemaining(LoopAxes& axes) {
  for (int k = 0; k < axes.count; ++k) {
    axes.run[k].remaining = 0;
    axes.counted_from[k] = 0;
  }
  axes.moving = 0;
}

// A live feed override step: for a feed move the top speeds follow at once, unless an axis
// would then exceed its MaxSpeed.
inline void ApplyOverrideStep(MotionContext& ctx, LoopAxes& axes, std::uint16_t flags, double step) {
  const double old_override = ctx.modal.feed_override;
  const double new_override = SteppedFeedOverride(old_override, step);
  ctx.modal.feed_override = new_override;
  ctx.op.RefreshStatus();
  if (move_flags::Has(flags, move_flags::kRapid) || new_override == old_override) return;
  const double ratio = new_override / old_override;
  for (int k = 0; k < axes.count; ++k) {
    const AxisRun& a = axes.run[k];
    if (a.remaining > 0 && a.vmax_hz * ratio > ctx.config.Axes[a.axis - 1].MaxSpeed) return;
  }
  for (int k = 0; k < axes.count; ++k)
    if (axes.run[k].remaining > 0)
      SetTopSpeed(axes.run[k], axes.run[k].vmax_hz * ratio, kTicksPerSecond);
}

// Start of a synchronised move: measure the spindle, then give each axis with a lead the speed
// that makes it cover one lead per revolution.
template <MotionIo Io>
bool StartSpindleSync(Io& io, MotionContext& ctx, LoopAxes& axes) {
  if (MeasureSpindle(io, ctx) != ResultCode::Ok) return false;
  const double revolution_s = 60 / ctx.modal.spindle_speed;
  for (int k = 0; k < axes.count; ++k) {
    AxisRun& a = axes.run[k];
    const AxisConfig& axis = ctx.config.Axes[a.axis - 1];
    const double lead = ctx.motion.ThreadLead[a.axis - 1];
    if (lead <= 0) continue;
    axes.sync_expected[k] = a.remaining - lead / axis.StepIncrement;
    const double vmax = (a.remaining - axes.sync_expected[k]) / revolution_s;
    if (vmax > axis.MaxSpeed) {
      ctx.problem.Set(CannotKeepUpText(axis.Letter()));
      return false;
    }
    const double vstart = vmax < axis.StartSpeed ? vmax : TimableRate(axis.StartSpeed);
    a.vmax_hz = vmax;
    a.vend_hz = vstart;
    a.acc_hz2 = axis.Acceleration;
    a.top_period_ticks = kTicksPerSecond / vmax;
    a.end_period_ticks = a.period_ticks = kTicksPerSecond / vstart;
    a.acc_per_tick2 = axis.Acceleration / (kTicksPerSecond * kTicksPerSecond);
  }
  return true;
}

// At the end of an index pulse: each synchronised axis gets the speed that puts it where it
// should be one revolution later. False, with the message set, when that cannot be done.
inline bool CorrectAtIndex(MotionContext& ctx, LoopAxes& axes, double revolution_s) {
  if (revolution_s < kShortestRevolution_s) {
    ctx.problem.Set(kSpindleTooFast);
    return false;
  }
  for (int k = 0; k < axes.count; ++k) {
    AxisRun& a = axes.run[k];
    const AxisConfig& axis = ctx.config.Axes[a.axis - 1];
    const double lead = ctx.motion.ThreadLead[a.axis - 1];
    if (lead <= 0 || a.remaining <= 0) continue;
    axes.sync_expected[k] -= lead / axis.StepIncrement;
    const double v = std::abs((a.remaining - axes.sync_expected[k]) / revolution_s);
    if (v > axis.MaxSpeed) {
      ctx.problem.Set(CannotKeepUpText(axis.Letter()));
      return false;
    }
    SetTopSpeed(a, v, kTicksPerSecond);
  }
  return true;
}

}  // namespace detail

template <MotionIo Io>
StepResult RunSteps(Io& io, MotionContext& ctx, const StepPlan& plan, std::uint16_t flags) {
  using namespace move_flags;
  const MachineConfig& config = ctx.config;
  const int axis_count = config.AxisCount();

  if (ctx.run.DryVerify()) {
    if (!Has(flags, kSpindleSync)) ctx.run.estimated_run_time_s += EstimateLinearSeconds(plan, axis_count);
    if (!Has(flags, kNoPositionUpdate)) {
      for (int i = 0; i < axis_count; ++i)
        ctx.state.MachinePosition[i] += plan.steps[i] * config.Axes[i].StepIncrement;
      UpdateProgramPosition(ctx);
    }
    return StepResult::Done;
  }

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
  const double start = io.TimeNow() + 500;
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
    if (io.ServiceDue()) {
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
    if (homing | probing | syncing) {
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
  }
  if (!Has(flags, kNoPositionUpdate) && !counted) detail::CountOutputSteps(ctx, axes);
  return result;
}

}  // namespace moltrane
