#pragma once
// The step loop's axes: their run state, the counting of output steps into MachinePosition and
// the live feed override. Touched per step only through AxisRun.
#include <array>
#include <cstdint>

#include "motion/motion_context.h"
#include "motion/motion_pause.h"
#include "motion/move_flags.h"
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

// The planned time of the earliest step still to come.
inline double NextDueTicks(const LoopAxes& axes) {
  double due = 0;
  bool any = false;
  for (int k = 0; k < axes.count; ++k) {
    const AxisRun& a = axes.run[k];
    if (a.remaining <= 0) continue;
    if (!any || a.tnext_ticks < due) due = a.tnext_ticks;
    any = true;
  }
  return any ? due : -1;  // none: nothing to skip to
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

}  // namespace detail

}  // namespace moltrane
