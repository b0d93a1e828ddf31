#include "motion/dry_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "motion/move_flags.h"
#include "motion/step_loop_axes.h"
#include "motion/step_ramp_model.h"

namespace moltrane {
namespace {

constexpr double kK = kTicksPerSecond;

RampAxis PlannedAxis(const StepPlan& plan, int i) {
  return RampAxisFor(plan.vstart[i], plan.vmax[i], plan.vend[i], plan.acc[i], plan.steps[i]);
}

// The set-up before the first step: the direction write with its pulse-width wait, then the
// reverse delay, each starting with a reading.
double SetUpTicks(const LoopCosts& costs) {
  return 2 * costs.read_ticks + costs.pulse_ticks + costs.reverse_delay_ms * 1e-3 * kK;
}

// The reading that finds the last step due, and its pulse.
double LastStepTicks(const LoopCosts& costs) { return 2 * costs.read_ticks + costs.pulse_ticks; }

// A synchronised axis: the corrections at every index pulse keep it one turn's lead ahead of where
// it is, so it ends when the spindle has turned steps / lead times since the measurement, plus
// what its final deceleration falls behind.
double SyncAxisTicks(const AxisConfig& axis, double lead, double rpm, std::int32_t steps) {
  const double revolution_ticks = 60 / rpm * kK;
  const double per_turn = lead / axis.StepIncrement;
  const double v = per_turn * rpm / 60;
  const double vend = v < axis.StartSpeed ? v : detail::TimableRate(axis.StartSpeed);
  double lag = 0;
  if (axis.Acceleration > 0 && vend < v) {
    // Taken as a real number first: a coarse lead at a high speed needs more steps to slow
    // down than a count holds, where the move has far fewer.
    const double ramp = std::nearbyint((v * v - vend * vend) / (2 * axis.Acceleration));
    const auto decel = static_cast<std::int32_t>(std::min<double>(steps - 1, ramp));
    lag = DecelerationTicks(v / kK, axis.Acceleration / (kK * kK), vend / kK, decel) - decel * kK / v;
  }
  return steps / per_turn * revolution_ticks + lag;
}

double SyncMoveTicks(const MotionContext& ctx, const StepPlan& plan, const LoopCosts& costs) {
  const double rpm = ctx.modal.spindle_speed;
  if (rpm <= 0) return 0;  // the run measures its own speed and fails without a spindle
  double last = 0;
  for (int i = 0; i < ctx.config.AxisCount(); ++i) {
    const std::int32_t steps = std::abs(plan.steps[i]);
    if (steps == 0) continue;
    const double lead = ctx.motion.ThreadLead[i];
    const double ticks =
        lead > 0 ? SyncAxisTicks(ctx.config.Axes[i], lead, rpm, steps)
                 : kScheduleLeadTicks + plan.tfirst[i] * kK + TicksToStep(PlannedAxis(plan, i), steps);
    last = std::max(last, ticks);
  }
  return SpindleMeasureSeconds(rpm) * kK + costs.read_ticks + last + LastStepTicks(costs);
}

}  // namespace

double LinearMoveTicks(const StepPlan& plan, int axis_count, const LoopCosts& costs,
                       const AxisSteps* stop_after, RampMemo* memo) {
  double last = -1;
  std::int32_t most = 0;
  for (int i = 0; i < axis_count; ++i) {
    const std::int32_t all = std::abs(plan.steps[i]);
    std::int32_t steps = all;
    if (stop_after != nullptr && (*stop_after)[i] >= 0) steps = std::min(steps, (*stop_after)[i]);
    if (steps == 0) continue;
    const double ramp =
        memo != nullptr && steps == all
            ? memo->TicksToLastStep(plan.vstart[i], plan.vmax[i], plan.vend[i], plan.acc[i], steps)
            : TicksToStep(PlannedAxis(plan, i), steps);
    last = std::max(last, plan.tfirst[i] * kK + ramp);
    most = std::max(most, steps);
  }
  const double set_up = SetUpTicks(costs);
  if (last < 0) return costs.read_ticks + set_up;
  // Steps that fall due during a long reverse delay follow it one per pass.
  const double end = std::max(kScheduleLeadTicks + last,
                              set_up + most * (2 * costs.read_ticks + costs.pulse_ticks));
  return costs.read_ticks + end + LastStepTicks(costs);
}

std::int32_t StepsToHomeSwitch(const AxisConfig& axis, double machine_position) {
  const double ahead = (axis.HomePosition - machine_position) * axis.HomeDirection / axis.StepIncrement;
  return static_cast<std::int32_t>(std::clamp(std::ceil(ahead - 1e-6) + 1, -1.0, 2.0e9));
}

std::int32_t StepsToLeaveHomeSwitch(const AxisConfig& axis, double machine_position) {
  const double inside = (machine_position - axis.HomePosition) * axis.HomeDirection / axis.StepIncrement;
  return static_cast<std::int32_t>(std::clamp(std::ceil(inside - 1e-6), 1.0, 2.0e9));
}

double SpindleMeasureSeconds(double rpm) {
  if (rpm <= 0) return 0;
  const double turn_s = 60 / rpm;
  const double turns = std::max(1.0, std::ceil(0.5 / turn_s - 1e-6));
  return turn_s / 2 + turns * turn_s;
}

namespace {

// The loop's costs for a move of these steps: the widest pulse of the axes that move.
LoopCosts DryLoopCosts(const MachineConfig& config, const AxisSteps& steps, double read_ticks) {
  std::int16_t widest = 0;
  const int n = config.AxisCount();
  for (int i = 0; i < n; ++i)
    if (steps[i] != 0) widest = std::max(widest, StepPulseTicks(config.Axes[i]));
  return DryLoopCosts(config, widest, read_ticks);
}

}  // namespace

double DryStraightSeconds(const MotionContext& ctx, const StepPlan& plan, const LoopCosts& costs) {
  const double ticks = LinearMoveTicks(plan, ctx.config.AxisCount(), costs, nullptr, &ctx.motion.ramp_memo);
  ctx.motion.linear_plan.KeepTicks(plan, costs, ticks);
  return ticks / kK;
}

double DryStepLoopSeconds(const MotionContext& ctx, const StepPlan& plan, std::uint16_t flags,
                          double read_ticks) {
  using namespace move_flags;
  const MachineConfig& config = ctx.config;
  const int axis_count = config.AxisCount();
  const LoopCosts costs = DryLoopCosts(config, plan.steps, read_ticks);

  if (Has(flags, kSpindleSync)) return SyncMoveTicks(ctx, plan, costs) / kK;
  if (!Has(flags, kHoming)) {
    double ticks = 0;
    if (ctx.motion.linear_plan.KeptTicks(plan, costs, ticks)) return ticks / kK;
    return DryStraightSeconds(ctx, plan, costs);
  }

  // Homing: each axis with a switch stops at it, the approach where the switch becomes active,
  // the back-off where it releases: one step after an approach, as many as the axis stands
  // inside the switch when it started there.
  AxisSteps stop_after;
  stop_after.fill(-1);
  for (int i = 0; i < axis_count; ++i) {
    if (plan.steps[i] == 0 || !config.Line(io::kHomeSwitch1 + i).Enabled) continue;
    const std::int32_t to_switch = StepsToHomeSwitch(config.Axes[i], ctx.state.MachinePosition[i]);
    stop_after[i] = ctx.motion.HomeExpectedActive[i]
                        ? std::clamp(to_switch, 0, std::abs(plan.steps[i]))
                        : std::clamp(StepsToLeaveHomeSwitch(config.Axes[i], ctx.state.MachinePosition[i]), 1,
                                     std::abs(plan.steps[i]));
  }
  return LinearMoveTicks(plan, axis_count, costs, &stop_after) / kK;
}

}  // namespace moltrane
