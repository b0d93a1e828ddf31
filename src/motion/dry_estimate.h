#pragma once
// How long a move would take, for dry verification, which moves nothing: the step loop's own
// timing in closed form (its schedule lead, the ramps of every axis, the reverse delay, the
// spindle measurement of a synchronised move, the stop of a homing move at its switch).
#include <cstdint>
#include <cstdlib>

#include "motion/loop_costs.h"
#include "motion/motion_context.h"
#include "motion/step_plan.h"
#include "motion/step_ramp_model.h"

namespace moltrane {

// The step loop's first step falls this many ticks after its first reading of the time base.
constexpr double kScheduleLeadTicks = 500;

// Ticks the step loop takes for `plan`, from its first reading of the time base to the end of its
// last step. An axis with `stop_after[i]` >= 0 ends after that many of its steps (a homing move
// at its switch). `memo` keeps the ramps timed last.
double LinearMoveTicks(const StepPlan& plan, int axis_count, const LoopCosts& costs,
                       const AxisSteps* stop_after = nullptr, RampMemo* memo = nullptr);

// Dry verification's home switch: where a homing leaves an axis, at its home position, the switch
// has just released; it is active one step further on in the homing direction. The steps from
// `machine_position` to that point (0 or less: the axis is on its switch).
std::int32_t StepsToHomeSwitch(const AxisConfig& axis, double machine_position);
// The steps a homing back-off takes to leave the switch: one after an approach, as many as the
// axis stands inside the switch when it started there.
std::int32_t StepsToLeaveHomeSwitch(const AxisConfig& axis, double machine_position);

// Seconds the spindle measurement of a synchronised move takes at `rpm`: on average half a turn to
// the next index pulse, then whole turns until more than half a second has passed.
double SpindleMeasureSeconds(double rpm);

// The step loop's time for `plan` and `flags` in dry verification, in seconds.
double DryStepLoopSeconds(const MotionContext& ctx, const StepPlan& plan, std::uint16_t flags,
                          double read_ticks);

// The pulse a step of `axis` takes in the step loop, ticks: a phase drive's takes none.
inline std::int16_t StepPulseTicks(const AxisConfig& axis) { return axis.IsStepDir ? axis.Pulsewidth : 0; }

// The loop's costs for a move whose moving axes' widest StepPulseTicks is `widest_pulse`.
inline LoopCosts DryLoopCosts(const MachineConfig& config, std::int16_t widest_pulse, double read_ticks) {
  LoopCosts costs;
  costs.read_ticks = read_ticks;
  costs.pulse_ticks = widest_pulse;
  costs.reverse_delay_ms = std::abs(config.General.ReverseDelay_ms);
  return costs;
}

// The same seconds for a straight move that neither homes nor follows the spindle, timed before
// from the same inputs (MoveTo's steps and feed, and the loop costs DryLoopCosts gives for them),
// found without planning it: false when there are none kept. The run's start told the memo its
// configuration (LinearPlanMemo::StartRun). Inline: most moves of a long program end here.
inline bool DryKeptSeconds(const MotionContext& ctx, const AxisSteps& steps, std::uint16_t flags,
                           double feed, const LoopCosts& costs, double& seconds) {
  double ticks = 0;
  if (!ctx.motion.linear_plan.KeptTicks(ctx.modal, flags, steps, feed, costs, ticks)) return false;
  seconds = ticks / kTicksPerSecond;
  return true;
}

// The seconds of such a move timed afresh from `plan`, the one the memo's Plan returned last, and
// kept for the next time (DryStepLoopSeconds with no look-up first).
double DryStraightSeconds(const MotionContext& ctx, const StepPlan& plan, const LoopCosts& costs);

}  // namespace moltrane
