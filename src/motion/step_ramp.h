#pragma once
// One axis of the step loop: the state its steps touch, and the ramp that runs once per step.
// Times are in ticks, so a step costs one division and no square root.
//
//   speed
//     ^      _______________  vmax   (cruising; rampcount = steps the deceleration needs)
//     |     /               \   accelerating: rampcount counts the steps taken
//     |    /                 \   each step changes the speed by acc x its own period
//     |   /                   \  decelerating once remaining <= rampcount
//     |__/                     \__  vstart / vend
//     +--------------------------------> steps
#include <cmath>
#include <cstdint>

namespace moltrane {

struct AxisRun {
  // Touched by every step of the axis.
  double tnext_ticks = 0;
  double period_ticks = 0;
  double top_period_ticks = 0;  // 1 / vmax
  double end_period_ticks = 0;  // 1 / vend
  double acc_per_tick2 = 0;     // acc / TicksPerSecond^2
  std::int32_t remaining = 0;
  std::int32_t rampcount = 0;
  bool cruising = false;
  std::int8_t dir = 1;
  std::uint8_t axis = 0;  // 1..8
  // Touched when the top speed is set (planning, feed override, spindle corrections).
  double vmax_hz = 0;
  double vend_hz = 0;
  double acc_hz2 = 0;
};

// Steps the axis needs to slow from vmax to vend.
inline std::int32_t DecelerationSteps(const AxisRun& run) {
  if (run.acc_hz2 <= 0) return 0;
  return static_cast<std::int32_t>(
      std::nearbyint((run.vmax_hz * run.vmax_hz - run.vend_hz * run.vend_hz) / (2 * run.acc_hz2)));
}

// One deceleration step towards `limit_ticks`. Once the speed is at or below the square root of
// the acceleration the formula's divisor reaches 0 or less: the ramp then holds at the limit
// instead of dividing by it; the axis still makes every one of its steps.
inline void SlowDown(AxisRun& run, double limit_ticks) {
  const double p = run.period_ticks;
  const double divisor = 1 - p * p * run.acc_per_tick2;
  run.period_ticks = divisor > 0 ? p / divisor : limit_ticks;
}

// The ramp after a step, with `remaining` already counted down.
inline void RampAfterStep(AxisRun& run) {
  if (run.remaining <= run.rampcount) {
    SlowDown(run, run.end_period_ticks);
    if (run.period_ticks > run.end_period_ticks) run.period_ticks = run.end_period_ticks;
    return;
  }
  if (run.cruising) return;
  const double p = run.period_ticks;
  if (p > run.top_period_ticks) {
    run.period_ticks = p / (1 + p * p * run.acc_per_tick2);
    ++run.rampcount;
    if (run.period_ticks < run.top_period_ticks) {
      run.period_ticks = run.top_period_ticks;
      run.cruising = true;
      run.rampcount = DecelerationSteps(run);
    }
  } else if (p < run.top_period_ticks) {  // the top speed was lowered
    SlowDown(run, run.top_period_ticks);
    --run.rampcount;
    if (run.period_ticks > run.top_period_ticks) {
      run.period_ticks = run.top_period_ticks;
      run.cruising = true;
      run.rampcount = DecelerationSteps(run);
    }
  }
}

// Sets a new top speed; the axis leaves cruising and ramps to it.
inline void SetTopSpeed(AxisRun& run, double vmax_hz, double ticks_per_second) {
  run.vmax_hz = vmax_hz;
  run.top_period_ticks = ticks_per_second / vmax_hz;
  run.cruising = false;
}

}  // namespace moltrane
