#include "motion/step_ramp_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "motion/step_loop_axes.h"
#include "motion/step_plan.h"

namespace moltrane {
namespace {

// Above this a / w^2 a step changes the speed by more than 2.5 %: such steps are taken one by
// one. Accelerating, a / w^2 halves within a step or two of it; decelerating, the speed reaches
// the root of a (where the loop jumps to the end speed) within some ten steps. The bound of
// exact steps only guards against a rounding surprise.
constexpr double kCoarse = 0.05;
constexpr int kMostExactSteps = 64;
// Ramps this short are taken one by one: exact, and cheaper than the logarithms.
constexpr std::int32_t kShortRamp = 8;

// The series of atan and atanh for |x| <= 0.2 (the smooth region keeps them below 0.16), to far
// below a tick; outside it the library's.
double Atan(double x) {
  if (std::abs(x) > 0.2) return std::atan(x);
  const double x2 = x * x;
  return x * (1 - x2 * (1.0 / 3 - x2 * (1.0 / 5 - x2 * (1.0 / 7 - x2 * (1.0 / 9 - x2 / 11)))));
}
double Atanh(double x) {
  if (std::abs(x) > 0.2) return std::atanh(x);
  const double x2 = x * x;
  return x * (1 + x2 * (1.0 / 3 + x2 * (1.0 / 5 + x2 * (1.0 / 7 + x2 * (1.0 / 9 + x2 / 11)))));
}

// The constants of a ramp law for an acceleration a per tick squared.
struct Law {
  explicit Law(double acc) : a(acc), inv_a(1 / acc), r(std::sqrt(2 * acc)) {}
  double a, inv_a;
  double r;  // sqrt(2a)
};

// Accelerating from the square speed u0 at step 0: u grows by F(u) = 2a + a^2 / u per step. The
// smooth curve through the steps follows du/dn = F - F'F / 2 (the step map's own flow to second
// order), so that step counts stay exact to a few thousandths of a step.
struct Rising {
  Rising(const Law& law, double u) : k(law), a(law.a), u0(u), inv_u0(1 / u) {}
  const Law& k;
  double a, u0, inv_u0;
  double Slope(double u) const { return 2 * a + a * a / u; }
  // The (fractional) step at which the square speed reaches u.
  double Step(double u) const {
    return 0.5 * (u - u0) * k.inv_a - 0.25 * std::log((2 * u + a) / (2 * u0 + a)) +
           0.25 * a * (1 / u - inv_u0);
  }
  // The square speed at step n: one round of the fixed point of Step, then its error to first
  // order (the fixed point's slope is a / 2u).
  double Square(double n) const {
    const double lead = u0 + 2 * a * n;
    const double u = lead + 0.5 * a * std::log((2 * lead + a) / (2 * u0 + a)) -
                     0.5 * a * a * (1 / lead - inv_u0);
    return u + a * (u - lead) / (2 * u);
  }
  // The periods of steps 1..m: the integral of dn / w from step 1/2 to m + 1/2 (`u_end` is the
  // square speed there). The last term joins the second-order flow's share, a/6, with the
  // first Euler-Maclaurin correction, a/24.
  double Sum(double u_end) const {
    const double w1 = std::sqrt(u0 + a + 0.5 * a * a * inv_u0);
    const double w2 = std::sqrt(u_end);
    const double i1 = 1 / w1, i2 = 1 / w2;
    return (w2 - w1) * k.inv_a - Atan(k.r * (w2 - w1) / (a + 2 * w1 * w2)) * 0.5 * k.r * k.inv_a +
           a * (5.0 / 24) * (i2 * i2 * i2 - i1 * i1 * i1);
  }
};

// Decelerating from u0 at step 0: u falls by 2a - a^2 / u per step (for u well above a).
struct Falling {
  Falling(const Law& law, double u) : k(law), a(law.a), u0(u), inv_u0(1 / u) {}
  const Law& k;
  double a, u0, inv_u0;
  double Slope(double u) const { return a * a / u - 2 * a; }
  double Step(double u) const {
    return 0.5 * (u0 - u) * k.inv_a + 0.25 * std::log((2 * u0 - a) / (2 * u - a)) -
           0.25 * a * (1 / u - inv_u0);
  }
  double Square(double n) const {
    const double lead = u0 - 2 * a * n;
    const double u = lead + 0.5 * a * std::log((2 * u0 - a) / (2 * lead - a)) -
                     0.5 * a * a * (1 / lead - inv_u0);
    return u - a * (u - lead) / (2 * u);
  }
  // b = sqrt(a / 2) = r / 2; the atanh's divisor is 2b = r.
  double Sum(double u_end) const {
    const double w1 = std::sqrt(u0 - a + 0.5 * a * a * inv_u0);
    const double w2 = std::sqrt(u_end);
    const double i1 = 1 / w1, i2 = 1 / w2;
    const double b = 0.5 * k.r;
    return (w1 - w2) * k.inv_a + Atanh(b * (w1 - w2) / (w1 * w2 - 0.5 * a)) * 0.5 * k.r * k.inv_a -
           a * (5.0 / 24) * (i2 * i2 * i2 - i1 * i1 * i1);
  }
};

struct Rise {
  std::int32_t calls = 0;  // accelerating steps, the one that reaches the top speed included
  bool top = false;        // the top speed was reached
  double peak_w = 0;       // speed after the last of them
  double ticks = 0;        // the periods of the first `wanted` of them
};

// The accelerating steps: at most `limit` (the loop turns to deceleration after half the move),
// ending early at the step that reaches the top speed, whose period is the top period.
Rise Accelerate(const RampAxis& axis, std::int32_t limit, std::int32_t wanted) {
  const double a = axis.acc_per_tick2;
  const double top_per_tick = axis.top_per_tick;
  const double top_period = 1 / top_per_tick;
  Rise rise;
  double w = axis.start_per_tick;
  std::int32_t n = 0;
  // Coarse steps one by one, and all of a short ramp or of a short stretch wanted.
  const std::int32_t exact = limit <= kShortRamp ? limit : wanted <= kShortRamp ? wanted : 0;
  while (n < limit && n < kMostExactSteps && (n < exact || a > kCoarse * w * w)) {
    const double next = w + a / w;
    ++n;
    if (next > top_per_tick) {
      if (n <= wanted) rise.ticks += top_period;
      return {n, true, top_per_tick, rise.ticks};
    }
    w = next;
    if (n <= wanted) rise.ticks += 1 / w;
  }
  if (n == limit) return {n, false, w, rise.ticks};

  const Law law(a);
  const Rising c(law, w * w);
  const double top_u = top_per_tick * top_per_tick;
  const std::int32_t left = limit - n;
  const std::int32_t want = std::max<std::int32_t>(0, wanted - n);
  // The square speed only gains on its leading term: past the top there already, the top is
  // reached.
  const double lead_u = c.u0 + 2 * a * left;
  const double left_u = lead_u > top_u ? lead_u : c.Square(left);
  if (left_u > top_u) {
    // Step floor(top_step) + 1 past here is the first above the top speed: it cruises.
    const double top_step = c.Step(top_u);
    const auto below = static_cast<std::int32_t>(std::min<double>(std::floor(top_step), left - 1));
    const std::int32_t summed = std::min(want, below);
    if (summed > 0) {
      // Near the top the square speed is linear in the step to far below a tick.
      const double u_end = summed == below ? top_u + (below + 0.5 - top_step) * c.Slope(top_u)
                                           : c.Square(summed + 0.5);
      rise.ticks += c.Sum(u_end);
    }
    if (want > below) rise.ticks += top_period;
    return {n + below + 1, true, top_per_tick, rise.ticks};
  }
  const std::int32_t summed = std::min(want, left);
  if (summed > 0)
    rise.ticks += c.Sum(summed == left ? left_u + 0.5 * c.Slope(left_u) : c.Square(summed + 0.5));
  return {limit, false, std::sqrt(left_u), rise.ticks};
}

}  // namespace

RampAxis RampAxisFor(double vstart_hz, double vmax_hz, double vend_hz, double acc_hz2,
                     std::int32_t steps) {
  constexpr double per_tick = 1 / kTicksPerSecond;
  RampAxis axis;
  const double top_hz = detail::TimableRate(vmax_hz);
  const double end_hz = detail::TimableRate(vend_hz);
  axis.start_per_tick = detail::TimableRate(vstart_hz) * per_tick;
  axis.top_per_tick = top_hz * per_tick;
  axis.end_per_tick = end_hz * per_tick;
  axis.acc_per_tick2 = acc_hz2 * per_tick * per_tick;
  axis.steps = std::abs(steps);
  // As the loop computes its rampcount when it starts to cruise.
  if (acc_hz2 > 0)
    axis.decel_steps = std::max<std::int32_t>(
        0, static_cast<std::int32_t>(std::nearbyint((top_hz * top_hz - end_hz * end_hz) / (2 * acc_hz2))));
  return axis;
}

double DecelerationTicks(double from_w, double a, double end_per_tick, std::int32_t calls) {
  if (calls <= 0) return 0;
  const double end_period_ticks = 1 / end_per_tick;
  if (!(from_w > end_per_tick)) return calls * end_period_ticks;
  if (a <= 0) return calls / from_w;
  double w = from_w;
  double ticks = 0;
  std::int32_t n = 0;
  const double end_u = end_per_tick * end_per_tick;
  const double edge_u = std::max(end_u, a / kCoarse);
  if (calls > kShortRamp && w * w > edge_u) {
    // Smooth down to the edge: the end speed, or where the steps turn coarse.
    const Law law(a);
    const Falling c(law, w * w);
    // The square speed falls by less than 2a a step: above the edge by that measure, the
    // deceleration ends above it. Only there is Square's first guess in its domain.
    const bool above = c.u0 - 2 * a * calls > edge_u;
    const double edge_step = above ? calls : c.Step(edge_u);
    if (edge_step >= calls) {
      const double calls_u = c.Square(calls);
      return c.Sum(calls_u + 0.5 * c.Slope(calls_u));
    }
    n = static_cast<std::int32_t>(std::min<double>(std::floor(edge_step), calls - 1));
    if (n > 0) {
      // Near the edge the square speed is linear in the step to far below a tick.
      ticks += c.Sum(edge_u + (n + 0.5 - edge_step) * c.Slope(edge_u));
    }
    if (edge_u == end_u) return ticks + (calls - n) * end_period_ticks;  // the next step is held
    w = std::sqrt(c.Square(n));
  }
  // One by one, as the loop goes: below the root of a its divisor fails and it holds the end speed.
  for (int exact = 0; n < calls && exact < kMostExactSteps; ++exact) {
    w = w * w > a ? std::max(w - a / w, end_per_tick) : end_per_tick;
    ++n;
    if (w <= end_per_tick) return ticks + (calls - n + 1) * end_period_ticks;
    ticks += 1 / w;
  }
  return ticks + (calls - n) / w;
}

double TicksToStep(const RampAxis& axis, std::int32_t n) {
  const std::int32_t calls = axis.steps - 1;
  const std::int32_t wanted = std::min(n, axis.steps) - 1;
  if (wanted <= 0) return 0;
  // No ramp: the start period is the top period (or the acceleration is 0).
  if (axis.acc_per_tick2 <= 0 || !(axis.start_per_tick < axis.top_per_tick))
    return wanted / axis.start_per_tick;

  // While accelerating the loop counts its steps in rampcount and turns to deceleration once the
  // remaining steps are no more: after half of the move.
  const Rise rise = Accelerate(axis, axis.steps / 2, wanted);
  std::int32_t cruise = 0, decel = calls - rise.calls;
  if (rise.top) {
    decel = std::min(decel, axis.decel_steps);
    cruise = calls - rise.calls - decel;
  }
  double ticks = rise.ticks;
  std::int32_t left = wanted - rise.calls;
  if (left <= 0) return ticks;
  ticks += std::min(left, cruise) / axis.top_per_tick;
  left -= cruise;
  if (left <= 0) return ticks;
  return ticks + DecelerationTicks(rise.peak_w, axis.acc_per_tick2, axis.end_per_tick, left);
}

double RampMemo::TicksToLastStep(double vstart_hz, double vmax_hz, double vend_hz, double acc_hz2,
                                 std::int32_t steps) {
  const auto step_bits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(steps));
  const std::uint64_t hash = (step_bits ^ std::bit_cast<std::uint64_t>(vmax_hz)) * 0x9E3779B97F4A7C15u;
  if (entries_.empty()) entries_.resize(std::size_t{1} << place_bits_);
  Entry* e = &entries_[hash >> (64 - place_bits_)];
  if (e->steps != steps || e->vstart_hz != vstart_hz || e->vmax_hz != vmax_hz ||
      e->vend_hz != vend_hz || e->acc_hz2 != acc_hz2) {
    // More ramps timed afresh than there are places: the program has that many distinct ones,
    // and the memo grows. Its answers are the sums themselves, so starting it empty changes none.
    if (++misses_ > entries_.size() && place_bits_ < kMostPlaceBits) {
      place_bits_ += 2;
      misses_ = 0;
      entries_.assign(std::size_t{1} << place_bits_, Entry{});
      e = &entries_[hash >> (64 - place_bits_)];
    }
    *e = {vstart_hz, vmax_hz, vend_hz, acc_hz2, steps,
          TicksToStep(RampAxisFor(vstart_hz, vmax_hz, vend_hz, acc_hz2, steps), steps)};
  }
  return e->ticks;
}

}  // namespace moltrane
