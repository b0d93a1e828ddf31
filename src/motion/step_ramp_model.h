#pragma once
// The step loop's ramp law for one axis, summed in closed form: the ticks between an axis's first
// step and its n-th, without running the steps. Dry verification times every straight move with
// it, so it costs a few logarithms per axis, never a pass per step.
//
//   speed w = 1 / period, per tick
//     ^        cruise at 1/top
//     |      ____________
//     |     /            \        accelerating: w' = w + a / w    (w'^2 = w^2 + 2a + a^2 / w^2)
//     |    /              \       decelerating: w' = w - a / w, held at the end speed
//     |   /                \      (from the step where remaining <= rampcount)
//     |__/                  \__
//     +-----------------------------> steps
//
// Summed over many steps the two laws are the equations dw^2/dn = +-2a + a^2 / w^2, whose
// solutions give the step count at a speed and the time between two speeds to well below a tick;
// the sum over steps is their integral between half steps. Where one step changes the speed by
// more than a few per cent (a slow axis beside a fast one, the end of a ramp below the root of the
// acceleration) the few steps concerned are taken one by one, as the loop takes them.
#include <cstdint>
#include <vector>

namespace moltrane {

// One axis as the step loop runs it: speeds in steps per tick (the reciprocals of the loop's
// periods), acceleration in steps per tick squared, and the steps its deceleration takes once
// it cruises (the loop's rampcount then).
struct RampAxis {
  double start_per_tick = 0;
  double top_per_tick = 0;
  double end_per_tick = 0;
  double acc_per_tick2 = 0;
  std::int32_t steps = 0;
  std::int32_t decel_steps = 0;
};

// The axis of a plan: speeds in steps per second (a rate of 0 is timed as the loop's lowest),
// acceleration in steps per second squared, |steps|.
RampAxis RampAxisFor(double vstart_hz, double vmax_hz, double vend_hz, double acc_hz2,
                     std::int32_t steps);

// Ticks from the axis's first step to its n-th (1 <= n <= steps): the sum of the n - 1 periods the
// loop waits between them.
double TicksToStep(const RampAxis& axis, std::int32_t n);

// Ticks `calls` decelerating steps take from speed `from_w` (steps per tick), held at `end_per_tick`.
double DecelerationTicks(double from_w, double acc_per_tick2, double end_per_tick, std::int32_t calls);

// The ramps timed before: programs repeat their moves (zigzags, rasters, pockets), and a repeated
// ramp then costs a comparison instead of its sums. Keyed by the plan's own numbers, one ramp to a
// place. One axis's ramps come back far more often than whole moves do (a move of a CAM job's
// later pass that is timed anew often has its axes' ramps from an earlier pass), and thousands of
// moves later: the places are made on the first timing, so that only a dry run holds them, and
// grow with the ramps a program has, so that a short program does not pay for a long one's.
class RampMemo {
 public:
  // TicksToStep of the axis to its last step.
  double TicksToLastStep(double vstart_hz, double vmax_hz, double vend_hz, double acc_hz2,
                         std::int32_t steps);

 private:
  struct Entry {
    double vstart_hz = 0, vmax_hz = 0, vend_hz = 0, acc_hz2 = 0;
    std::int32_t steps = 0;  // 0: empty
    double ticks = 0;
  };
  static constexpr int kMostPlaceBits = 12;  // 4096 places, 192 KB
  int place_bits_ = 6;
  std::size_t misses_ = 0;  // since the places were last made
  std::vector<Entry> entries_;
};

}  // namespace moltrane
