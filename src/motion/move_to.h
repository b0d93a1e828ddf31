#pragma once
// MoveTo: a straight move of every axis to a target in program coordinates. Plans the move,
// takes up backlash, runs the step loop and turns its outcome into the operator's result.
#include <algorithm>
#include <cstdint>

#include "motion/dry_estimate.h"
#include "motion/linear_plan.h"
#include "motion/motion_context.h"
#include "motion/motion_io.h"
#include "motion/move_flags.h"
#include "motion/probe_point.h"
#include "motion/step_loop.h"
#include "report/result_code.h"
#include "report/text_file.h"

namespace moltrane {

namespace detail {

// The take-up move of TakeUpBacklash. Out of line: most moves take nothing up, and need not pay
// for the set-up this one needs.
template <MotionIo Io>
[[gnu::noinline]] ResultCode RunTakeUp(Io& io, MotionContext& ctx, const AxisSteps& take_up,
                                       std::uint16_t flags) {
  const std::uint16_t take_up_flags =
      move_flags::kNoPositionUpdate | move_flags::kRapid |
      (flags & move_flags::kIgnoreLimits);
  const StepResult result = RunSteps(io, ctx, PlanTakeUp(ctx.config, take_up), take_up_flags);
  if (result == StepResult::Done) return ResultCode::Ok;
  if (result == StepResult::Aborted) {
    io.SetLine(io::kDriveEnable1, false);
    io.SetLine(io::kDriveEnable2, false);
    io.SetLine(io::kDriveEnable3, false);
    ctx.problem.Set("Aborted by user.");
    return ResultCode::Aborted;
  }
  ctx.problem.Set("An error was returned by the motion handler.");
  return ResultCode::Problem;
}

// Takes up backlash of the axes that reverse; Ok or the result MoveTo returns. Visits every axis
// that moves, so it also finds the widest pulse of the step-and-direction ones, which a dry run
// times the move with.
template <MotionIo Io>
ResultCode TakeUpBacklash(Io& io, MotionContext& ctx, const AxisSteps& steps, std::uint16_t flags,
                          std::int16_t& widest_pulse) {
  AxisSteps take_up{};
  bool any = false;
  std::int16_t widest = 0;
  // Read once: the directions recorded on the way are written into the configuration.
  const int axis_count = ctx.config.AxisCount();
  for (int i = 0; i < axis_count; ++i) {
    const std::int32_t s = steps[i];
    if (s == 0) continue;
    widest = std::max(widest, StepPulseTicks(ctx.config.Axes[i]));
    // Nearly always none: the counts stay 0 as they were made.
    if (const std::int32_t t = io.BacklashSteps(i + 1, s < 0 ? -1 : 1); t != 0) {
      take_up[i] = t;
      any = true;
    }
  }
  widest_pulse = widest;
  return any ? RunTakeUp(io, ctx, take_up, flags) : ResultCode::Ok;
}

// Whether any axis steps. The counts past the configured axes are 0.
inline bool AnySteps(const AxisSteps& steps) {
  std::int32_t any = 0;
  for (const std::int32_t s : steps) any |= s;
  return any != 0;
}

template <MotionIo Io>
ResultCode ProbeContact(Io& io, MotionContext& ctx) {
  Sound(ctx.speaker, io, kProbeContactTone);  // heard, and its time spent on the machine's clock
  if (ctx.motion.PointFilename.empty()) return ResultCode::Ok;
  return AppendLineToFile(ctx.motion.PointFilename,
                          ProbePointLine(ctx.config, ctx.state.ProgramPosition), ctx.problem);
}

}  // namespace detail

template <MotionIo Io>
ResultCode MoveTo(Io& io, MotionContext& ctx, const AxisReals& target_program, std::uint16_t flags) {
  using namespace move_flags;
  if (Has(flags, kRapid) && Has(flags, kSpindleSync)) {
    ctx.problem.Set("Contradictory information in motion handler.");
    return ResultCode::Critical;
  }
  for (;;) {
    const AxisReals target = ProgramToMachine(ctx, target_program);
    AxisSteps steps;
    if (!FittingStepsToTarget(ctx.config, ctx.state.MachinePosition, target, steps)) {
      ctx.problem.Set("Move too long: more steps than one move can count");
      return ResultCode::Problem;
    }
    if (!detail::AnySteps(steps)) {
      ctx.state.CommandedPosition = target;
      UpdateProgramPosition(ctx);
      return ResultCode::Ok;
    }
    // The feed is checked before the take-up, so that a feed error moves nothing at all.
    double feed = 0;
    switch (MoveFeed(ctx.config, ctx.modal, flags, feed)) {
      case FeedCheck::Ok: break;
      case FeedCheck::ZeroFeed:
        ctx.problem.Set("Zero or negative feedrate for motion");
        return ResultCode::Problem;
      case FeedCheck::NoSpindleSpeed:
        ctx.problem.Set("Spindle velocity is negative or zero.");
        return ResultCode::Problem;
    }
    std::int16_t widest_pulse = 0;
    if (ResultCode taken = detail::TakeUpBacklash(io, ctx, steps, flags, widest_pulse);
        taken != ResultCode::Ok)
      return taken;

    StepResult result = StepResult::Done;
    if (ctx.run.DryVerify() && !ctx.shutdown.Requested() && !Has(flags, kSpindleSync) &&
        !Has(flags, kHoming)) {
      // A dry run that has timed the very same move before needs no plan: only its time. One
      // not timed yet is planned and timed at once: its kept ticks were just looked for.
      const LoopCosts costs = DryLoopCosts(ctx.config, widest_pulse, io.MeanReadLatency());
      double seconds = 0;
      if (!DryKeptSeconds(ctx, steps, flags, feed, costs, seconds))
        seconds = DryStraightSeconds(
            ctx, ctx.motion.linear_plan.PlanAfresh(ctx.config, ctx.modal, flags, steps, feed), costs);
      result = DryMoveDone(ctx, steps, flags, seconds);
    } else {
      const StepPlan& planned = ctx.motion.linear_plan.Plan(ctx.config, ctx.modal, flags, steps, feed);
      // A real run takes a copy: a pause inside the loop may jog, and plan moves of its own. A dry
      // run only times the plan.
      result = ctx.run.DryVerify() ? RunSteps(io, ctx, planned, flags)
                                   : RunSteps(io, ctx, StepPlan(planned), flags);
    }
    if (result == StepResult::Replan && !ctx.shutdown.Requested()) continue;

    ResultCode code = ResultCode::Ok;
    // A move that did not end where it was going stands where it stopped.
    ctx.state.CommandedPosition = result == StepResult::Done ? target : ctx.state.MachinePosition;
    switch (result) {
      case StepResult::Done:
        break;
      case StepResult::Replan:  // a shut-down came with the answer
      case StepResult::Aborted:
        ctx.problem.Set("User aborted motion");
        code = ResultCode::Aborted;
        break;
      case StepResult::ProbeStopped:
        UpdateProgramPosition(ctx);
        code = detail::ProbeContact(io, ctx);
        break;
      case StepResult::SyncFailed:
        code = ResultCode::Problem;
        break;
      case StepResult::LimitStruck:
        ctx.problem.Set("A limit switch is active");
        code = ResultCode::Problem;
        break;
    }
    UpdateProgramPosition(ctx);
    ctx.op.RefreshStatus();
    return code;
  }
}

}  // namespace moltrane
