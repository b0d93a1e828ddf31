#pragma once
// The synchronised move (lathe threading): its start from the measured spindle speed and the
// speed corrections at each further index pulse.
#include <cmath>

#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/spindle_measure.h"
#include "motion/step_loop_axes.h"

namespace moltrane {

namespace detail {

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

}  // namespace moltrane
