#pragma once
// The pieces of an arc's run that are not per segment: its axes, the backlash take-up where an
// axis reverses (at the start and at quadrant boundaries), waits and the program position.
#include <algorithm>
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

// The directions the first and second axis move in through quadrant q (0..3) of an arc run in
// direction d: the first axis falls through quadrants 0 and 1 counter-clockwise, the second
// rises through 0 and 3.
constexpr int FirstAxisDirection(int q, int d) { return q <= 1 ? -d : d; }
constexpr int SecondAxisDirection(int q, int d) { return q == 0 || q == 3 ? d : -d; }

struct FirstQuadrant {
  int q = 0;                 // the quadrant the arc runs through first
  double to_boundary = 0;    // radians from the start to the end of that quadrant
};

// The quadrant an arc starting at `start_angle` (0..2pi) runs through first. An arc that starts
// on a boundary, or so near one that its first piece would round to no segment, runs through the
// quadrant beyond that boundary first: the axis that reverses there moves the new way at once,
// and taking it up the old way first would be a take-up too many.
// Segments, counted as a real number, rounded and kept within 0..`most`: the quarter of a tiny
// arc may hold more of its segments than a count can.
inline std::int32_t SegmentsWithin(double count, std::int32_t most) {
  const double rounded = std::nearbyint(count);
  if (!(rounded < most)) return most;
  return rounded > 0 ? static_cast<std::int32_t>(rounded) : 0;
}

inline FirstQuadrant StartQuadrant(double start_angle, int d, double dtheta) {
  FirstQuadrant first;
  first.q = std::clamp(static_cast<int>(std::trunc(start_angle / kQuarter)), 0, 3);
  first.to_boundary =
      d > 0 ? (first.q + 1) * kQuarter - start_angle : start_angle - first.q * kQuarter;
  if (std::nearbyint(first.to_boundary / std::abs(dtheta)) == 0) {
    first.q = (first.q + 4 + d) % 4;
    first.to_boundary += kQuarter;
  }
  return first;
}

// The step an arc axis takes toward its ideal position: +1, -1 or 0.
inline int StepToward(double ideal, double position, double step) {
  if (ideal - position > step - 1e-6) return 1;
  if (position - ideal > step - 1e-6) return -1;
  return 0;
}

template <MotionIo Io>
void WaitUntil(Io& io, const ShutdownRequest& shutdown, double ticks) {
  io.ReadTime();
  while (io.TimeNow() < ticks && !shutdown.Requested()) {
    // A virtual clock goes straight to the reading that ends the wait.
    if constexpr (requires { io.SkipIdleReads(ticks, true); }) io.SkipIdleReads(ticks, true);
    io.ReadTime();
  }
}

// Takes up the backlash of one axis in its LastBacklashDir, one step each `interval` ticks.
// The take-up steps are not counted into MachinePosition. True when steps were output.
template <MotionIo Io>
bool TakeUpArcAxis(Io& io, MotionContext& ctx, int axis, double interval, double& last_step) {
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
  return steps > 0;
}

// An axis is to move in `dir` from here on: when it reverses a known direction, the new one is
// recorded and the lash taken up. A side not known yet (LastBacklashDir 0, as after a fresh
// start) stays unknown until the axis steps: only its first step shows which side the table is
// pushed from, as a straight move's first step does. True when take-up steps were output.
template <MotionIo Io>
bool ArcDirection(Io& io, MotionContext& ctx, int axis, int dir, double interval,
                  double& last_step) {
  AxisConfig& a = ctx.config.Axis(axis);
  if (a.LastBacklashDir == dir || a.LastBacklashDir == 0) return false;
  a.LastBacklashDir = static_cast<std::int16_t>(dir);
  return TakeUpArcAxis(io, ctx, axis, interval, last_step);
}

// An axis is about to step in `dir`. The quadrant boundaries take up the reversals ahead, on
// whole segments; an axis at the end of its travel can still step once on the far side of the
// rounded boundary, and that step is taken up here so the table follows every counted step.
// A side not known yet is recorded without a take-up. True when take-up steps were output.
template <MotionIo Io>
bool StepDirection(Io& io, MotionContext& ctx, int axis, int dir, double interval,
                   double& last_step) {
  AxisConfig& a = ctx.config.Axis(axis);
  if (a.LastBacklashDir == dir) return false;
  if (a.LastBacklashDir == 0) {
    a.LastBacklashDir = static_cast<std::int16_t>(dir);
    return false;
  }
  return ArcDirection(io, ctx, axis, dir, interval, last_step);
}

inline void ProgramFrom(MotionContext& ctx, const AxisReals& machine) {
  const AxisReals offset = ProgramOffsets(ctx);
  for (int i = 0; i < kMaxAxes; ++i) ctx.state.ProgramPosition[i] = machine[i] + offset[i];
}

}  // namespace detail

}  // namespace moltrane
