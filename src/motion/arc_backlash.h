#pragma once
// The pieces of an arc's run that are not per segment: its axes, the backlash take-up where an
// axis reverses (at the start and at quadrant boundaries), waits and the program position.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/step_plan.h"

namespace moltrane {

namespace detail {

constexpr double kQuarter = std::numbers::pi / 2;

struct ArcAxes {
  int axis[3] = {0, 0, 0};  // first, second, helix (0: none)
  double increment[3] = {0, 0, 0};
  int count = 2;
};

template <MotionIo Io>
void WaitUntil(Io& io, const ShutdownRequest& shutdown, double ticks) {
  do io.ReadTime();
  while (io.TimeNow() < ticks && !shutdown.Requested());
}

// Takes up the backlash of one axis in its LastBacklashDir, one step each `interval` ticks.
// The take-up steps are not counted into MachinePosition.
template <MotionIo Io>
void TakeUpArcAxis(Io& io, MotionContext& ctx, int axis, double interval, double& last_step) {
  const AxisConfig& a = ctx.config.Axis(axis);
  const std::int32_t steps = std::abs(RoundSteps(a.Backlash / a.StepIncrement));
  for (std::int32_t n = 0; n < steps && !ctx.shutdown.Requested(); ++n) {
    WaitUntil(io, ctx.shutdown, last_step + interval);
    last_step = io.TimeNow();
    io.PrepareStep(axis, a.LastBacklashDir);
    io.WritePulse();
    io.DelayTicks(io.StepPulseWidth());
    io.WriteOutputs();
  }
}

// Records a new direction for an axis and takes up when it reverses a known direction.
template <MotionIo Io>
void ArcDirection(Io& io, MotionContext& ctx, int axis, int dir, double interval, double& last_step) {
  AxisConfig& a = ctx.config.Axis(axis);
  if (a.LastBacklashDir == dir) return;
  const bool known = a.LastBacklashDir != 0;
  a.LastBacklashDir = static_cast<std::int16_t>(dir);
  if (known) TakeUpArcAxis(io, ctx, axis, interval, last_step);
}

inline void ProgramFrom(MotionContext& ctx, const AxisReals& machine) {
  const AxisReals offset = ProgramOffsets(ctx);
  for (int i = 0; i < kMaxAxes; ++i) ctx.state.ProgramPosition[i] = machine[i] + offset[i];
}

}  // namespace detail

}  // namespace moltrane
