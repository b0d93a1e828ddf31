#include "motion/arc_run_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "motion/arc_backlash.h"
#include "motion/step_plan.h"

namespace moltrane {
namespace {

// Backlash taken up where an axis reverses a known direction: its steps one segment time (at the
// subdivision) apart, the first one after the arc's last step. `since_step` is how long before
// the take-up that step was.
double TakeUpTicks(MachineConfig& config, int axis, int dir, double interval_ticks, double since_step,
                   double read_ticks) {
  AxisConfig& a = config.Axis(axis);
  // A side not known yet stays unknown here: the axis's first step records it.
  if (a.LastBacklashDir == dir || a.LastBacklashDir == 0) return 0;
  a.LastBacklashDir = static_cast<std::int16_t>(dir);
  const std::int32_t steps = std::abs(RoundSteps(a.Backlash / a.StepIncrement));
  if (steps == 0) return 0;
  return steps * std::max(interval_ticks, read_ticks) - std::min(since_step, interval_ticks);
}

}  // namespace

double ArcPieceTicks(const ArcTiming& timing, std::int32_t segments, ArcRamp& ramp) {
  const std::int32_t p = segments;
  if (p <= 0) return 0;
  const double tf = timing.tf;
  const double alpha = timing.alpha;
  const double t_in = ramp.t_ticks;
  // The first segment falls at the piece's start; segment s + 1 waits the time that segment s
  // left (the piece's first wait is the time it came in with).
  if (alpha <= 0 || !(t_in > tf)) {
    ramp.t_ticks = tf;
    return p >= 2 ? t_in + (p - 2) * tf : 0;
  }
  const double c = 2 * alpha * std::abs(timing.dtheta);
  const double w_in = ramp.omega;
  auto speed = [&](double s) { return std::sqrt(w_in * w_in + s * c); };
  // The acceleration stops at half the piece, or at the first segment whose time would fall to
  // tf: there (speed(s) - speed(s - 1)) / alpha = tf, that is speed(s) = (K^2 + c) / 2K with
  // K = c / (alpha tf).
  const std::int32_t half = (p + 1) / 2;
  const double k_ratio = c / (alpha * tf);
  const double w_star = (k_ratio * k_ratio + c) / (2 * k_ratio);
  const double s_star = (w_star * w_star - w_in * w_in) / c;
  const double clamp_at = std::max(1.0, std::ceil(s_star));
  const bool clamped = clamp_at <= half;
  const std::int32_t accel = clamped ? static_cast<std::int32_t>(clamp_at) : half;
  const std::int32_t cruise = clamped ? std::max(0, p - 2 * accel) : 0;
  const std::int32_t decel = std::min(p - accel, accel);
  auto step_time = [&](std::int32_t s) { return (speed(s) - speed(s - 1)) / alpha; };
  const double last_accel = clamped ? tf : step_time(accel);

  const double accel_sum = clamped ? (speed(accel - 1) - w_in) / alpha + tf : (speed(accel) - w_in) / alpha;
  const double decel_sum = (speed(accel) - speed(accel - decel)) / alpha;
  const std::int32_t end = accel - decel;  // the speed index the piece ends at
  const double t_last = decel >= 1 ? step_time(end + 1) : last_accel;
  const double t_before_last = decel >= 2 ? step_time(end + 2) : cruise >= 1 ? tf : last_accel;
  ramp.t_ticks = t_last;
  ramp.omega = speed(end);
  if (p < 2) return 0;
  return t_in + accel_sum + cruise * tf + decel_sum - t_last - t_before_last;
}

double ArcRunTicks(MachineConfig& config, const ArcGeometry& g, const ArcTiming& timing,
                   int direction, double read_ticks) {
  using detail::FirstAxisDirection;
  using detail::kQuarter;
  using detail::FirstQuadrant;
  using detail::SecondAxisDirection;
  using detail::SegmentsWithin;
  using detail::StartQuadrant;
  const int d = direction;
  const bool backlash = config.Axis(g.first).Backlash + config.Axis(g.second).Backlash > 0;
  const std::int32_t total = timing.segments;
  const double segment_angle = std::abs(timing.dtheta);
  // The arc loop's own rules (move_arc.h, arc_backlash.h): the quadrant it starts in, pieces that
  // end at the quadrant boundaries when the plane axes have lash, and each axis's direction
  // taken per quadrant.
  const FirstQuadrant start = StartQuadrant(g.start_angle, d, timing.dtheta);
  int q = start.q;
  std::int32_t piece = total;
  if (backlash) piece = SegmentsWithin(std::fabs(start.to_boundary / timing.dtheta), total);
  std::int32_t after = total - piece;
  std::int32_t done = 0;
  double boundary = g.start_angle + d * start.to_boundary;

  // An axis with no side recorded yet takes the side of its first step without a take-up, as
  // the arc loop does; the first quadrant's direction is that step's.
  auto first_side = [&config](int axis, int dir) {
    AxisConfig& a = config.Axis(axis);
    if (a.LastBacklashDir == 0) a.LastBacklashDir = static_cast<std::int16_t>(dir);
  };
  ArcRamp ramp{timing.ts, timing.omega_start};
  double ticks = read_ticks;
  {
    const double interval = timing.m * ramp.t_ticks;
    if (g.third != 0 && g.dz != 0) {
      ticks += TakeUpTicks(config, g.third, g.dz > 0 ? 1 : -1, interval, 0, read_ticks);
      first_side(g.third, g.dz > 0 ? 1 : -1);
    }
    ticks += TakeUpTicks(config, g.first, FirstAxisDirection(q, d), interval, 0, read_ticks);
    ticks += TakeUpTicks(config, g.second, SecondAxisDirection(q, d), interval, 0, read_ticks);
    first_side(g.first, FirstAxisDirection(q, d));
    first_side(g.second, SecondAxisDirection(q, d));
  }
  for (;;) {
    ticks += ArcPieceTicks(timing, piece, ramp) + read_ticks;
    done += piece;
    if (after <= 0) break;
    q = (q + 4 + d) % 4;
    // The arc's last step fell somewhere in the last geometric segment (m segments) of the
    // piece: half of one on average.
    const double interval = timing.m * ramp.t_ticks;
    ticks += TakeUpTicks(config, g.first, FirstAxisDirection(q, d), interval, interval / 2, read_ticks);
    ticks += TakeUpTicks(config, g.second, SecondAxisDirection(q, d), interval, interval / 2, read_ticks);
    boundary += d * kQuarter;
    const double theta = g.start_angle + d * done * segment_angle;
    piece = SegmentsWithin(d * (boundary - theta) / segment_angle, after);
    after -= piece;
  }
  return ticks;
}

}  // namespace moltrane
