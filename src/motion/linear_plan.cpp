#include "motion/linear_plan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "motion/move_flags.h"

namespace moltrane {
namespace {

// A start speed of 0 would never let the first step come.
double UsableStartSpeed(const AxisConfig& axis) {
  return axis.StartSpeed > 0 ? axis.StartSpeed : kLowestStepRate_hz;
}

double Squared(double x) { return x * x; }

// The nearest whole count of a quotient below 2^31 in size, halves to even, as std::nearbyint
// gives it in the default rounding mode, without the library call every axis of every move would
// make: 1.5 x 2^52 plus the quotient lies where doubles are whole numbers, so the addition rounds
// it in that very mode, and the low 32 bits of the sum's fraction are the count itself.
std::int32_t NearestCount(double quotient) {
  constexpr double kRounder = 6755399441055744.0;  // 1.5 x 2^52
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(quotient + kRounder)));
}

bool UsesInverseTime(const ModalState& modal, std::uint16_t flags) {
  return modal.feed_mode == FeedMode::InverseTime && !move_flags::Has(flags, move_flags::kRapid) &&
         !move_flags::Has(flags, move_flags::kHoming);
}

bool Independent(const MachineConfig& config, std::uint16_t flags) {
  return move_flags::Has(flags, move_flags::kRapid) && !config.Dialect.LinearRapids;
}

struct MovingAxes {
  std::array<int, kMaxAxes> index{};
  int count = 0;
};

void PlanFirstSteps(const MachineConfig& config, const MovingAxes& moving, StepPlan& plan) {
  double a2 = 0, l2 = 0, v02 = 0, vm2 = 0, ve2 = 0;
  for (int k = 0; k < moving.count; ++k) {
    const int i = moving.index[k];
    const double u = config.Axes[i].StepIncrement;
    a2 += Squared(plan.acc[i] * u);
    l2 += Squared(plan.steps[i] * u);
    v02 += Squared(plan.vstart[i] * u);
    vm2 += Squared(plan.vmax[i] * u);
    ve2 += Squared(plan.vend[i] * u);
  }
  const double a = std::sqrt(a2), l = std::sqrt(l2), v0 = std::sqrt(v02), ve = std::sqrt(ve2);
  double vm = std::sqrt(vm2);
  double da = 0, dd = 0;
  if (a > 0) {
    da = (vm * vm - v0 * v0) / (2 * a);
    dd = (vm * vm - ve * ve) / (2 * a);
  }
  double dc = 0;
  if (da + dd > l) {  // no room to reach the top speed: a triangle
    da = std::abs((ve * ve - v0 * v0) / (4 * a) + l / 2);
    dd = l - da;
    vm = std::sqrt(v0 * v0 + 2 * a * da);
  } else {
    dc = l - da - dd;
  }
  const double ta = a > 0 ? (vm - v0) / a : 0;
  // The cruise and deceleration times matter only to an axis whose first step comes after the
  // acceleration (a slow axis beside a fast one): computed once one needs them.
  double tc = -1, total = 0;
  for (int k = 0; k < moving.count; ++k) {
    const int i = moving.index[k];
    const double vs = plan.vstart[i], acc = plan.acc[i];
    if (acc <= 0) {
      plan.tfirst[i] = 1 / vs;
      continue;
    }
    // Time of one step from vs at acc, in steps: the increment cancels out.
    const double t1 = (std::sqrt(vs * vs + 2 * acc) - vs) / acc;
    if (t1 <= ta) {
      plan.tfirst[i] = t1;
      continue;
    }
    if (tc < 0) {
      const double td = a > 0 ? (vm - ve) / a : 0;
      tc = vm > 0 ? dc / vm : 0;
      total = ta + tc + td;
    }
    const double covered = vs * ta + acc * ta * ta / 2;
    const double t2 = (1 - covered) / plan.vmax[i];
    plan.tfirst[i] = t2 <= tc ? ta + t2 : total;
  }
}

}  // namespace

AxisSteps StepsToTarget(const MachineConfig& config, const AxisReals& machine_position,
                        const AxisReals& target) {
  AxisSteps steps{};
  for (int i = 0; i < config.AxisCount(); ++i)
    steps[i] = RoundSteps((target[i] - machine_position[i]) / config.Axes[i].StepIncrement);
  return steps;
}

namespace {

// FittingStepsToTarget for a move with a count at or past the most one holds: out of line, so
// that the usual move saves no registers for the library's rounding.
[[gnu::noinline]] bool FittingLongStepsToTarget(const MachineConfig& config, const AxisReals& machine_position,
                                                const AxisReals& target, AxisSteps& steps) {
  constexpr double kMost = std::numeric_limits<std::int32_t>::max();
  constexpr double kLeast = std::numeric_limits<std::int32_t>::min();
  const int n = config.AxisCount();
  for (int i = 0; i < n; ++i) {
    const double rounded =
        std::nearbyint((target[i] - machine_position[i]) / config.Axes[i].StepIncrement);
    if (!(rounded >= kLeast && rounded <= kMost)) return false;
    steps[i] = static_cast<std::int32_t>(rounded);
  }
  return true;
}

}  // namespace

bool FittingStepsToTarget(const MachineConfig& config, const AxisReals& machine_position,
                          const AxisReals& target, AxisSteps& steps) {
  constexpr double kMost = std::numeric_limits<std::int32_t>::max();
  steps = {};
  // Read once: the counts written below could otherwise be taken to change it.
  const int n = config.AxisCount();
  for (int i = 0; i < n; ++i) {
    const double quotient = (target[i] - machine_position[i]) / config.Axes[i].StepIncrement;
    // Below the most a count holds, the rounded count fits: every move of a real program.
    if (!(std::abs(quotient) < kMost)) return FittingLongStepsToTarget(config, machine_position, target, steps);
    steps[i] = NearestCount(quotient);
  }
  return true;
}

double PathLength(const MachineConfig& config, const AxisSteps& steps) {
  double sum = 0;
  bool linear = false;
  for (int i = 0; i < config.AxisCount(); ++i) {
    if (steps[i] == 0 || !config.Axes[i].IsLinear) continue;
    sum += Squared(steps[i] * config.Axes[i].StepIncrement);
    linear = true;
  }
  if (linear) return std::sqrt(sum);
  for (int i = 0; i < config.AxisCount(); ++i)
    if (steps[i] != 0) return std::abs(steps[i] * config.Axes[i].StepIncrement) / 60;
  return 0;
}

StepPlan PlanLinearMove(const MachineConfig& config, const ModalState& modal,
                        std::uint16_t flags, const AxisSteps& steps, double path_length,
                        double feed) {
  StepPlan plan;
  PlanLinearMoveInto(config, modal, flags, steps, path_length, feed, plan);
  return plan;
}

void PlanLinearMoveInto(const MachineConfig& config, const ModalState& modal, std::uint16_t flags,
                        const AxisSteps& steps, double path_length, double feed, StepPlan& plan) {
  plan = StepPlan{};
  plan.steps = steps;
  const int n = config.AxisCount();
  if (Independent(config, flags)) {
    for (int i = 0; i < n; ++i) {
      if (steps[i] == 0) continue;
      const AxisConfig& axis = config.Axes[i];
      plan.vstart[i] = plan.vend[i] = UsableStartSpeed(axis);
      plan.vmax[i] = std::max(axis.MaxSpeed, plan.vstart[i]);
      plan.acc[i] = axis.Acceleration;
      plan.tfirst[i] = 0;
    }
    return;
  }

  // The axes that move, in order: most moves have two or three of them, and every pass below
  // reads only those.
  MovingAxes moving;
  for (int i = 0; i < n; ++i)
    if (steps[i] != 0) moving.index[moving.count++] = i;

  double move_time = UsesInverseTime(modal, flags) ? 60 / modal.feed : 60 * path_length / feed;
  if (!move_flags::Has(flags, move_flags::kRapid)) move_time /= modal.feed_override;

  AxisReals v{};
  double s = 0;
  for (int k = 0; k < moving.count; ++k) {
    const int i = moving.index[k];
    v[i] = std::abs(steps[i] / move_time);
    if (config.Axes[i].MaxSpeed > 0) s = std::max(s, v[i] / config.Axes[i].MaxSpeed);
  }
  double r = 0;
  for (int k = 0; k < moving.count; ++k) {
    const int i = moving.index[k];
    if (s > 1) v[i] /= s;
    r = std::max(r, v[i] / UsableStartSpeed(config.Axes[i]));
  }
  // Axes of 2 steps or fewer take no part in the ramp time: they would stretch it for nothing.
  double tmax = 0;
  for (int k = 0; k < moving.count; ++k) {
    const int i = moving.index[k];
    plan.vmax[i] = v[i];
    plan.vstart[i] = plan.vend[i] = r >= 1 ? v[i] / r : v[i];
    if (std::abs(steps[i]) > 2 && config.Axes[i].Acceleration > 0)
      tmax = std::max(tmax, std::abs((plan.vmax[i] - plan.vstart[i]) / config.Axes[i].Acceleration));
  }
  for (int k = 0; k < moving.count; ++k) {
    const int i = moving.index[k];
    plan.acc[i] = tmax > 0 ? std::abs((plan.vmax[i] - plan.vstart[i]) / tmax)
                           : config.Axes[i].Acceleration;
  }
  PlanFirstSteps(config, moving, plan);
}

StepPlan PlanTakeUp(const MachineConfig& config, const AxisSteps& steps) {
  StepPlan plan;
  plan.steps = steps;
  for (int i = 0; i < config.AxisCount(); ++i) {
    if (steps[i] == 0) continue;
    const AxisConfig& axis = config.Axes[i];
    plan.vstart[i] = plan.vend[i] = UsableStartSpeed(axis);
    plan.vmax[i] = std::max(axis.MaxSpeed, plan.vstart[i]);
    plan.acc[i] = axis.Acceleration;
    plan.tfirst[i] = 1 / plan.vstart[i];
  }
  return plan;
}

}  // namespace moltrane
